/*
 * Moves ini documents between memory and disk, with UTF-8 inside the program and Windows-1252 in
 * the files. Reading decodes the bytes and then parses them; writing lays out and encodes the
 * whole text first, and only then replaces the file. The two writing steps can be called apart, so
 * that several files can be prepared before the first is replaced.
 */
#include "instalador/arquivo_ini.h"

#include "plataforma/arquivo.h"
#include "plataforma/caminhos.h"
#include "plataforma/pagina_codigo.h"

namespace instalador {

Resultado lerIni(const std::string& nomeArq, DocumentoIni& documento) {
  // Cleared first, so an absent file does not leave the caller's earlier content in place.
  documento = DocumentoIni{};
  std::string sBytes, sErro;
  switch (plataforma::LerArquivo(plataforma::CaminhoNativo(nomeArq), sBytes, sErro)) {
    case plataforma::LeituraArquivo::NaoExiste:
      return std::nullopt;
    case plataforma::LeituraArquivo::Erro:
      return Erro::Falha(nomeArq + ": " + sErro);
    case plataforma::LeituraArquivo::Lido:
      break;
  }
  std::string sTexto;
  // The steps stop at the first that fails, so sErro holds the reason of that one.
  if (!plataforma::Windows1252ParaUtf8(sBytes, sTexto, sErro) || !analisaIni(sTexto, documento, sErro)) {
    return Erro::Falha(nomeArq + ": " + sErro);
  }
  return std::nullopt;
}

Resultado preparaIni(const DocumentoIni& dados, const std::string& nomeArq, ArquivoIniPronto& arquivo) {
  std::string sTexto, sErro;
  arquivo.sNome = nomeArq;
  if (!textoIni(dados, sTexto, sErro) || !plataforma::Utf8ParaWindows1252(sTexto, arquivo.sBytes, sErro)) {
    return Erro::Falha(nomeArq + ": " + sErro);
  }
  return std::nullopt;
}

Resultado gravaIni(const ArquivoIniPronto& arquivo) {
  std::string sErro;
  switch (plataforma::SubstituirArquivo(plataforma::CaminhoNativo(arquivo.sNome), arquivo.sBytes, sErro)) {
    case plataforma::FalhaSubstituicao::Nenhuma:
      return std::nullopt;
    case plataforma::FalhaSubstituicao::Criacao:
      return Erro::Falha(ERRO_CRIANDO_ARQUIVO + arquivo.sNome);
    case plataforma::FalhaSubstituicao::Gravacao:
      // Falls to the return below, which gives the path and the system's reason; the creation
      // failure above has its own fixed text.
      break;
  }
  return Erro::Falha(arquivo.sNome + ": " + sErro);
}

Resultado escreveIni(const DocumentoIni& dados, const std::string& nomeArq) {
  ArquivoIniPronto arquivo;
  if (auto erro = preparaIni(dados, nomeArq, arquivo)) return erro;
  return gravaIni(arquivo);
}

}  // namespace instalador
