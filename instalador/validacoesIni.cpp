#include "instalador/validacoesIni.h"

#include <gcrypt.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>

#include "Comum/Libgcrypt.h"
#include "instalador/ambiente.h"
#include "plataforma/arquivo.h"
#include "plataforma/caminhos.h"
#include "plataforma/hora_local.h"

namespace instalador {

namespace {

constexpr std::string_view MARCA_ORDEM_BYTES = "\xEF\xBB\xBF";
constexpr int MAXIMO_SUBSTITUICOES = 99;
// A value that refers to itself twice doubles at each replacement, and one that names a long value many
// times multiplies it at once; past this size no validator can match any more, so a replacement that
// would make the text longer is not made, instead of filling the memory.
constexpr std::size_t TAMANHO_MAXIMO_EXPANDIDO = 64 * 1024;

// Two keys: the one in small letters, else (when it gives empty text) the one in capitals.
struct ChaveImplantacao {
  const char* pcMinusculas;
  const char* pcMaiusculas;
};
constexpr ChaveImplantacao CHAVE_VALIDADOR{"validador", "VALIDADOR"};
constexpr ChaveImplantacao CHAVE_CNPJ{"cnpj", "CNPJ"};

// The first "%(name)s" in the text, as its position and the length of the name.
bool AchaReferencia(std::string_view sTexto, std::size_t& iPosicao, std::size_t& iTamanhoNome) {
  for (auto iAbre = sTexto.find("%("); iAbre != std::string_view::npos; iAbre = sTexto.find("%(", iAbre + 1)) {
    const auto iFecha = sTexto.find(')', iAbre + 2);
    if (iFecha == std::string_view::npos) return false;
    if (iFecha > iAbre + 2 && iFecha + 1 < sTexto.size() && sTexto[iFecha + 1] == 's') {
      iPosicao = iAbre;
      iTamanhoNome = iFecha - iAbre - 2;
      return true;
    }
  }
  return false;
}

// Replaces every sDe; false, with the text unchanged, when the result would pass iMaximo bytes.
bool SubstituiTodas(std::string& sTexto, std::string_view sDe, std::string_view sPara, std::size_t iMaximo) {
  std::size_t iOcorrencias = 0;
  for (auto i = sTexto.find(sDe); i != std::string::npos; i = sTexto.find(sDe, i + sDe.size())) ++iOcorrencias;
  // sDe holds at least "%(x)s", so the text shrinks by that much per occurrence before it grows.
  const std::size_t iSemReferencias = sTexto.size() - iOcorrencias * sDe.size();
  if (sPara.size() > 0 && iOcorrencias > (iMaximo - std::min(iMaximo, iSemReferencias)) / sPara.size()) {
    return false;
  }
  std::string sNovo;
  sNovo.reserve(iSemReferencias + iOcorrencias * sPara.size());
  std::size_t iInicio = 0;
  for (auto i = sTexto.find(sDe); i != std::string::npos; i = sTexto.find(sDe, iInicio)) {
    sNovo.append(sTexto, iInicio, i - iInicio);
    sNovo += sPara;
    iInicio = i + sDe.size();
  }
  sNovo.append(sTexto, iInicio);
  sTexto = std::move(sNovo);
  return true;
}

std::string ValorDaChave(const DocumentoIni& documento, const SecaoIni& secao, const ChaveImplantacao& stChave) {
  std::string sValor = valorExpandido(documento, secao, stChave.pcMinusculas);
  if (sValor.empty()) sValor = valorExpandido(documento, secao, stChave.pcMaiusculas);
  return sValor;
}

}  // namespace

std::string dataString(int iDia, int iMes, int iAno) {
  std::array<char, 16> acData{};
  std::snprintf(acData.data(), acData.size(), "%02d%02d%04d", iDia, iMes, iAno);
  return acData.data();
}

std::string digestoMd5(std::string_view sTexto) {
  if (!LibgcryptPronta()) return {};
  std::array<unsigned char, 16> acDigesto{};
  gcry_md_hash_buffer(GCRY_MD_MD5, acDigesto.data(), sTexto.data(), sTexto.size());
  constexpr std::string_view DIGITOS = "0123456789abcdef";
  std::string sHexa;
  for (unsigned char c : acDigesto) {
    sHexa += DIGITOS[c >> 4];
    sHexa += DIGITOS[c & 0x0F];
  }
  return sHexa;
}

std::string valorExpandido(const DocumentoIni& documento, const SecaoIni& secao, std::string_view sChave) {
  std::string sValor = secao.Valor(sChave);
  for (int i = 0; i < MAXIMO_SUBSTITUICOES; ++i) {
    std::size_t iPosicao = 0, iTamanhoNome = 0;
    if (!AchaReferencia(sValor, iPosicao, iTamanhoNome)) break;
    const std::string sNome = sValor.substr(iPosicao + 2, iTamanhoNome);
    const ChaveIni* pReferida = secao.Chave(sNome);
    if (!pReferida) pReferida = documento.Padrao().Chave(sNome);
    if (!pReferida) break;
    if (!SubstituiTodas(sValor, "%(" + sNome + ")s", pReferida->sValor, TAMANHO_MAXIMO_EXPANDIDO)) break;
  }
  return sValor;
}

int validaImplantacao(const DocumentoIni& documento, std::string_view cnpj_informado, const std::string& sData) {
  static const SecaoIni SECAO_AUSENTE{SECAO_IMPLANTACAO};
  const SecaoIni* pSecao = documento.AchaSecao(SECAO_IMPLANTACAO);
  const SecaoIni& secao = pSecao ? *pSecao : SECAO_AUSENTE;
  const std::string sValidador = ValorDaChave(documento, secao, CHAVE_VALIDADOR);
  const std::string sCnpjArquivo = ValorDaChave(documento, secao, CHAVE_CNPJ);

  const std::string checkHashIntegrity = digestoMd5(sCnpjArquivo + sData);
  if (checkHashIntegrity.empty() || checkHashIntegrity != sValidador) return VALIDACAO_VALIDADOR_DIFERENTE;
  if (cnpj_informado != sCnpjArquivo) return VALIDACAO_CNPJ_DIFERENTE;
  const std::string hashString = digestoMd5(std::string(cnpj_informado) + sData);
  return hashString == sValidador ? VALIDACAO_OK : VALIDACAO_VALIDADOR_DIFERENTE;
}

int validacoesIni(std::string_view cnpj_informado) {
  const std::string sArquivo = variavelAmbiente(VARIAVEL_PERFIL_TODOS) + NOME_IMPLANTACAO;
  std::string sBytes, sErro;
  if (plataforma::LerArquivo(plataforma::CaminhoNativo(sArquivo), sBytes, sErro) != plataforma::LeituraArquivo::Lido) {
    return VALIDACAO_ARQUIVO_ILEGIVEL;
  }
  std::string_view sTexto = sBytes;
  if (sTexto.starts_with(MARCA_ORDEM_BYTES)) sTexto.remove_prefix(MARCA_ORDEM_BYTES.size());
  DocumentoIni documento;
  if (!analisaIni(sTexto, documento, sErro)) return VALIDACAO_ARQUIVO_ILEGIVEL;

  const auto stHoje = plataforma::HoraLocal(static_cast<std::int64_t>(std::time(nullptr)));
  return validaImplantacao(documento, cnpj_informado, dataString(stHoje.iDia, stHoje.iMes, stHoje.iAno));
}

}  // namespace instalador
