// The ini files that the point-of-sale client and the payment client read at start, written from the
// store's configuration record: the verbs "configurarvenini" and "configuraclientcfg".
#pragma once

#include <string>
#include <string_view>

#include "instalador/arquivo_ini.h"
#include "instalador/configuracao.h"
#include "instalador/execucao.h"
#include "instalador/ini.h"

namespace instalador {

inline constexpr const char* ARQUIVO_RVEN_INI = "RVEN.INI";
inline constexpr const char* ARQUIVO_GH = "rven_gh.ini";
inline constexpr const char* ARQUIVO_EQUIP = "equip.tmp";
inline constexpr const char* ARQUIVO_CLIENT_CFG = "clientcompartilhado.cfg";
inline constexpr const char* PASTA_BIN_CLIENT = "bin";

inline constexpr const char* SECAO_EQUIPAMENTO = "EQUIPAMENTO";
inline constexpr const char* SECAO_COMUNICACAO = "COMUNICACAO K-PAG";
inline constexpr const char* SECAO_CONFIG = "CONFIG";
inline constexpr const char* SECAO_VERIFVERSAO = "VERIFVERSAO";
inline constexpr const char* SECAO_VERIFVERSAO_TLS = "VERIFVERSAO TLS";

// Where the files live: under %windir%, %TEMP% and the client's bin folder (slash join).
std::string nomeArqRvenIni();
std::string nomeArqGh();
std::string nomeArqEquip();
// clientcompartilhado.cfg under <argument 4>/bin, making that folder (and its parents) when missing.
Resultado nomeArqClientCfg(const Execucao& stExecucao, std::string& sCaminho);

// The new equip.tmp: only "EQUIPAMENTO", made anew (what the old file held is not read).
Resultado salvaDadosEquipamento(const respostaAPIConfiguracao& stRegistro, std::string_view sPdv,
                                std::string_view sCnpj, ArquivoIniPronto& arquivo);
// The new rven_gh.ini: only "COMUNICACAO K-PAG" and "CONFIG", made anew.
Resultado salvaDadosLoja(const respostaAPIConfiguracao& stRegistro, ArquivoIniPronto& arquivo);
// The ten keys of "COMUNICACAO K-PAG" in the document.
void salvaDadosCom(DocumentoIni& documento, const respostaAPIConfiguracao& stRegistro);

// Arguments 2 (CNPJ) and 3 (point-of-sale number): RVEN.INI updated in place, what else it holds kept.
Resultado configuraRvenIni(Execucao& stExecucao);
// Arguments 2, 3 and 4 (client installation folder): equip.tmp, rven_gh.ini and clientcompartilhado.cfg.
// All three are read and laid out before the first is written, so that a record or a file the verb
// cannot handle leaves all three as they were.
Resultado configuraClientCfg(Execucao& stExecucao);

}  // namespace instalador
