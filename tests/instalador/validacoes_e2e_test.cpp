// The verb "validacoesini" end to end: the exit status for a deployment file issued today, yesterday, for
// another store, in other shapes, or missing. The verb prints nothing.
#include <gcrypt.h>
#include <gtest/gtest.h>

#include <ctime>

#include "ambiente_instalador.h"

namespace teste_instalador {
namespace {

namespace fs = std::filesystem;

constexpr const char* CNPJ_LOJA = "12345678000199";

// Today's local date, or another day counted from it, as the validator carries it: DDMMYYYY.
std::string Data(int iDiasAtras) {
  std::time_t tAgora = std::time(nullptr);
  std::tm stData{};
  localtime_r(&tAgora, &stData);
  stData.tm_mday -= iDiasAtras;
  stData.tm_hour = 12;  // the middle of the day, away from any change of summer time
  std::time_t tDia = std::mktime(&stData);
  localtime_r(&tDia, &stData);
  char acData[16];
  std::strftime(acData, sizeof acData, "%d%m%Y", &stData);
  return acData;
}

std::string Md5(const std::string& sTexto) {
  gcry_check_version(nullptr);
  unsigned char acDigesto[16];
  gcry_md_hash_buffer(GCRY_MD_MD5, acDigesto, sTexto.data(), sTexto.size());
  char acHexa[33];
  for (int i = 0; i < 16; ++i) std::snprintf(acHexa + 2 * i, 3, "%02x", acDigesto[i]);
  return acHexa;
}

std::string Maiusculas(std::string sTexto) {
  for (char& c : sTexto) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return sTexto;
}

void Substitui(std::string& sTexto, const std::string& sDe, const std::string& sPara) {
  for (auto i = sTexto.find(sDe); i != std::string::npos; i = sTexto.find(sDe, i + sPara.size())) {
    sTexto.replace(i, sDe.size(), sPara);
  }
}

struct CasoValidacao {
  const char* pcNome;
  const char* pcArquivo;  // null: no file; {HOJE} and {ONTEM} stand for the validator of CNPJ_LOJA
  const char* pcCnpjInformado;
  int iStatus;
};

class ValidacoesIni : public InstaladorE2E, public ::testing::WithParamInterface<CasoValidacao> {};

TEST_P(ValidacoesIni, StatusDeSaida) {
  const auto& stCaso = GetParam();
  const fs::path sTodos = pasta.Caminho() / "Todos os usuarios";
  fs::create_directories(sTodos);
  // A run that straddles midnight sees two dates; it is tried again.
  for (int iTentativa = 0; iTentativa < 2; ++iTentativa) {
    const std::string sHoje = Data(0);
    if (stCaso.pcArquivo) {
      std::string sArquivo = stCaso.pcArquivo;
      Substitui(sArquivo, "{HOJE_MAIUSCULO}", Maiusculas(Md5(CNPJ_LOJA + sHoje)));
      Substitui(sArquivo, "{HOJE}", Md5(CNPJ_LOJA + sHoje));
      Substitui(sArquivo, "{ONTEM}", Md5(CNPJ_LOJA + Data(1)));
      Substitui(sArquivo, "{HOJE_BYTES}", Md5("Jo\xE3o" + sHoje));
      GravaArquivo(sTodos / "implantacao.ini", sArquivo);
    }
    const auto stResultado =
        pasta.Executa({"validacoesini", stCaso.pcCnpjInformado}, {"ALLUSERSPROFILE=" + sTodos.string()});
    if (Data(0) != sHoje) continue;
    EXPECT_EQ(stResultado.iStatus, stCaso.iStatus);
    EXPECT_EQ(stResultado.sSaida, "");
    EXPECT_EQ(stResultado.sErros, "");
    break;
  }
  EXPECT_TRUE(pBackend->Requisicoes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, ValidacoesIni,
    ::testing::Values(
        CasoValidacao{"Hoje", "[IMPLANTACAO]\r\nvalidador={HOJE}\r\ncnpj=12345678000199\r\n", CNPJ_LOJA, 0},
        CasoValidacao{"Ontem", "[IMPLANTACAO]\r\nvalidador={ONTEM}\r\ncnpj=12345678000199\r\n", CNPJ_LOJA, 2},
        CasoValidacao{"HexadecimalMaiusculo", "[IMPLANTACAO]\r\nvalidador={HOJE_MAIUSCULO}\r\ncnpj=12345678000199\r\n",
                      CNPJ_LOJA, 2},
        CasoValidacao{"OutroCnpj", "[IMPLANTACAO]\r\nvalidador={HOJE}\r\ncnpj=12345678000199\r\n",
                      "12.345.678/0001-99", 3},
        CasoValidacao{"ChaveMaiuscula", "[IMPLANTACAO]\r\nvalidador=\r\nVALIDADOR={HOJE}\r\nCNPJ=12345678000199\r\n",
                      CNPJ_LOJA, 0},
        CasoValidacao{"SemSecao", "[OUTRA]\r\nvalidador={HOJE}\r\ncnpj=12345678000199\r\n", CNPJ_LOJA, 2},
        CasoValidacao{"LinhaQuebrada", "[IMPLANTACAO]\r\nvalidador={HOJE}\r\ncnpj 12345678000199\r\n", CNPJ_LOJA, 1},
        CasoValidacao{"SemArquivo", nullptr, CNPJ_LOJA, 1},
        CasoValidacao{"MarcaDeOrdemDeBytes", "\xEF\xBB\xBF[IMPLANTACAO]\r\nvalidador={HOJE}\r\ncnpj=12345678000199\r\n",
                      CNPJ_LOJA, 0},
        CasoValidacao{"Referencias", "base=12345678\r\n[IMPLANTACAO]\r\ncnpj=%(base)s000199\r\nvalidador={HOJE}\r\n",
                      CNPJ_LOJA, 0},
        // The file's bytes are digested as they are, without decoding.
        CasoValidacao{"BytesComoEstao", "[IMPLANTACAO]\r\ncnpj=Jo\xE3o\r\nvalidador={HOJE_BYTES}\r\n", "Jo\xE3o", 0}),
    [](const auto& info) { return std::string(info.param.pcNome); });

}  // namespace
}  // namespace teste_instalador
