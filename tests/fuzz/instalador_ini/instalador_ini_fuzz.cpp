// The installer's ini text over any bytes: what it reads it writes back so that it reads the same, and a
// document built with any names and values is either written so that it reads back unchanged or refused
// with the key named.
//
// Input: byte 0 picks the mode.
//   even  the rest is a file's bytes (Windows-1252), read as the installer reads RVEN.INI
//   odd   the rest builds a document: each step takes a section name, a key name and a value
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "instalador/arquivo_ini.h"
#include "instalador/ini.h"
#include "plataforma/pagina_codigo.h"
#include "tests/fuzz/comum/verificacao.h"

namespace {

using instalador::DocumentoIni;
using instalador::SecaoIni;

std::size_t ContaComentarios(const DocumentoIni& documento) {
  std::size_t iTotal = documento.vComentariosFinais.size();
  for (const SecaoIni& secao : documento.Secoes()) {
    iTotal += secao.Comentarios().size();
    for (const auto& chave : secao.Chaves()) iTotal += chave.vComentarios.size();
  }
  return iTotal;
}

// Sections in order (the default one first), their keys in order, names and values byte for byte. An
// empty default section leaves nothing in the file, so it is the one section that may be missing after.
void VerificaMesmasChaves(const DocumentoIni& antes, const DocumentoIni& depois) {
  TEF_FUZZ_VERIFICA(antes.Secoes().size() == depois.Secoes().size(), "sections lost or added");
  for (std::size_t i = 0; i < antes.Secoes().size(); ++i) {
    const SecaoIni& a = antes.Secoes()[i];
    const SecaoIni& b = depois.Secoes()[i];
    TEF_FUZZ_VERIFICA(a.Nome() == b.Nome(), "section name changed or moved");
    TEF_FUZZ_VERIFICA(a.Chaves().size() == b.Chaves().size(), "keys lost or added");
    for (std::size_t k = 0; k < a.Chaves().size(); ++k) {
      TEF_FUZZ_VERIFICA(a.Chaves()[k].sNome == b.Chaves()[k].sNome, "key name changed or moved");
      TEF_FUZZ_VERIFICA(a.Chaves()[k].sValor == b.Chaves()[k].sValor, "value changed");
    }
  }
  // Comments are normalised on writing and may attach to the next header when their own header is not
  // written (the default one), but none is lost or made up.
  TEF_FUZZ_VERIFICA(ContaComentarios(antes) == ContaComentarios(depois), "comment lines lost or added");
}

// Writes the document as the installer does (layout and Windows-1252), reads the bytes back as lerIni
// does, and checks that the same document came back and that writing it again gives the same bytes.
void IdaEVolta(const DocumentoIni& documento) {
  instalador::ArquivoIniPronto arquivo;
  if (const auto erro = instalador::preparaIni(documento, "fuzz.ini", arquivo)) {
    TEF_FUZZ_VERIFICA(!erro->sTexto.empty(), "refusal without a reason");
    return;
  }
  std::string sTexto, sErro;
  TEF_FUZZ_VERIFICA(plataforma::Windows1252ParaUtf8(arquivo.sBytes, sTexto, sErro),
                    "written bytes are not Windows-1252");
  DocumentoIni lido;
  TEF_FUZZ_VERIFICA(instalador::analisaIni(sTexto, lido, sErro), "written text does not read back");
  VerificaMesmasChaves(documento, lido);

  instalador::ArquivoIniPronto denovo;
  TEF_FUZZ_VERIFICA(!instalador::preparaIni(lido, "fuzz.ini", denovo), "what was read back cannot be written");
  TEF_FUZZ_VERIFICA(denovo.sBytes == arquivo.sBytes, "writing twice gave other bytes");
}

void Arquivo(std::string_view sBytes) {
  std::string sTexto, sErro;
  if (!plataforma::Windows1252ParaUtf8(sBytes, sTexto, sErro)) return;
  DocumentoIni documento;
  if (!instalador::analisaIni(sTexto, documento, sErro)) {
    TEF_FUZZ_VERIFICA(sErro.starts_with("linha "), "parse failure without its line");
    return;
  }
  IdaEVolta(documento);
}

// A comment line as the reader keeps one: a single line.
std::string Comentario(FuzzedDataProvider& dados) {
  std::string sComentario = dados.ConsumeRandomLengthString(16);
  std::erase(sComentario, '\n');
  return sComentario;
}

void Documento(FuzzedDataProvider& dados) {
  DocumentoIni documento;
  while (dados.remaining_bytes() > 0) {
    const std::string sSecao = dados.ConsumeRandomLengthString(24);
    const std::string sChave = dados.ConsumeRandomLengthString(24);
    const std::string sValor = dados.ConsumeRandomLengthString(64);
    SecaoIni& secao = documento.Secao(sSecao);
    if (dados.ConsumeBool()) secao.AcrescentaComentarios({Comentario(dados)});
    auto& chave = secao.Define(sChave, sValor);
    if (dados.ConsumeBool()) chave.vComentarios.push_back(Comentario(dados));
    TEF_FUZZ_VERIFICA(secao.Valor(sChave) == sValor, "value set is not the value found");
  }
  IdaEVolta(documento);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pDados, std::size_t iTam) {
  if (iTam < 1) return 0;
  if (pDados[0] % 2 == 0) {
    Arquivo(std::string_view(reinterpret_cast<const char*>(pDados) + 1, iTam - 1));
  } else {
    FuzzedDataProvider dados(pDados + 1, iTam - 1);
    Documento(dados);
  }
  return 0;
}
