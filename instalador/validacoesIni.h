// The verb "validacoesini": whether the deployment file was issued for this store, today.
#pragma once

#include <string>
#include <string_view>

#include "instalador/ini.h"

namespace instalador {

inline constexpr const char* VARIAVEL_PERFIL_TODOS = "ALLUSERSPROFILE";
inline constexpr const char* NOME_IMPLANTACAO = "\\implantacao.ini";  // appended to the variable's value
inline constexpr const char* SECAO_IMPLANTACAO = "IMPLANTACAO";

// The check's results, which are the run's exit status.
enum ResultadoValidacao : int {
  VALIDACAO_OK = 0,
  VALIDACAO_ARQUIVO_ILEGIVEL = 1,      // absent, unreadable, or not ini text
  VALIDACAO_VALIDADOR_DIFERENTE = 2,   // not the digest of the file's CNPJ and today (or something missing)
  VALIDACAO_CNPJ_DIFERENTE = 3,        // the digest matches, but the file is another store's
};

// Day, month and year as eight digits: 05032024 for 5 March 2024.
std::string dataString(int iDia, int iMes, int iAno);

// MD5 of the text as 32 small hexadecimal digits; empty when the digest cannot be computed.
std::string digestoMd5(std::string_view sTexto);

// The key's value in the section, with each %(name)s replaced by the value of that key of the same section
// or, failing that, of the default section (at most 99 replacements).
std::string valorExpandido(const DocumentoIni& documento, const SecaoIni& secao, std::string_view sChave);

// The check on a deployment file already read, for the day given as dataString.
int validaImplantacao(const DocumentoIni& documento, std::string_view cnpj_informado, const std::string& sData);

// Reads %ALLUSERSPROFILE%\implantacao.ini (bytes as they are, a UTF-8 byte-order mark skipped) and checks
// it for today's local date.
int validacoesIni(std::string_view cnpj_informado);

}  // namespace instalador
