#include "testador/operacoes_pinpad.h"

#include <cstdio>
#include <cstring>

#include "testador/portas.h"

namespace testador {
namespace {

constexpr char kInfoGerais[] = "00";
constexpr std::size_t kTamanhoDisplay = 32;
constexpr char kMensagemLimpeza[] = "LIMPEZA TABELAS";
constexpr int kRetornoOk = 0;
constexpr int kRetornoTabelasDesatualizadas = 20;

// The table load: network "00" under a time stamp older than any the PIN pad holds, then for each of the
// four networks 32 type-1 records with every field zero.
constexpr char kRedeCarga[] = "00";
constexpr char kTimeStampAntigo[] = "0101200001";
constexpr int kRedes = 4;
constexpr int kRegistrosPorRede = 32;
constexpr char kInicioRegistro[] = "2841";  // its own length, 284, and type 1
constexpr char kMeioRegistro[] = "0107";
constexpr std::size_t kTamanhoRegistro = 284;

std::string DoisDigitos(int iNumero) {
  char acTexto[16];
  std::snprintf(acTexto, sizeof acTexto, "%02d", iNumero);
  return acTexto;
}

// Blanks up to the 32 characters of the display; a longer text goes as it is.
std::string TextoDisplay(const std::string& sMensagem) {
  std::string sTexto = sMensagem;
  if (sTexto.size() < kTamanhoDisplay) sTexto.resize(kTamanhoDisplay, ' ');
  return sTexto;
}

std::string RegistroVazio(int iRede) {
  std::string sRegistro = kInicioRegistro + DoisDigitos(iRede) + kMeioRegistro;
  sRegistro.resize(kTamanhoRegistro, '0');
  return sRegistro;
}

}  // namespace

VTessaly* COperacoesPinpad::AbrePinpad(int iPorta) {
  VTessaly* pPinpad = m_objetos.CriaObjeto(kBibliotecaPinpad);
  if (pPinpad == nullptr) return nullptr;
  pPinpad->Configura("", nullptr, nullptr, 0);
  if (pPinpad->PP_Open(DoisDigitos(iPorta).c_str()) != kRetornoOk) {
    m_objetos.DestroiObjeto(pPinpad);
    return nullptr;
  }
  return pPinpad;
}

void COperacoesPinpad::FechaPinpad(VTessaly* pPinpad, const std::string& sMensagem) {
  pPinpad->PP_Close(sMensagem.c_str());
  m_objetos.DestroiObjeto(pPinpad);
}

bool COperacoesPinpad::ConsultaPinpad(int iPorta, const std::string& sMensagem, InformacoesPinpad& stInformacoes) {
  VTessaly* pPinpad = AbrePinpad(iPorta);
  if (pPinpad == nullptr) return false;
  PP_GETINFO_PARAM stInfo;
  std::memset(&stInfo, ' ', sizeof stInfo);
  if (pPinpad->PP_GetInfo(kInfoGerais, &stInfo) != kRetornoOk) {
    FechaPinpad(pPinpad, sMensagem);
    return false;
  }
  stInformacoes = LeInformacoes(stInfo);
  const std::string sDisplay = TextoDisplay(sMensagem);
  const int iRetornoDisplay = pPinpad->PP_Display(sDisplay.c_str());
  // Closing with the same text keeps it on the display once the port is free again.
  FechaPinpad(pPinpad, sDisplay);
  return iRetornoDisplay == kRetornoOk;
}

int COperacoesPinpad::ProcuraPinpad(const std::string& sMensagem, InformacoesPinpad& stInformacoes) {
  for (int iPorta = kPrimeiraPorta; iPorta <= kUltimaPorta; ++iPorta)
    if (TestaPorta(iPorta).bAbriu && ConsultaPinpad(iPorta, sMensagem, stInformacoes)) return iPorta;
  return -1;
}

bool COperacoesPinpad::ApagaTabelasPinpad(int iPorta) {
  VTessaly* pPinpad = AbrePinpad(iPorta);
  if (pPinpad == nullptr) return false;
  const std::string sFechamento = TextoDisplay(kMensagemLimpeza);
  PP_TABLELOADINIT_PARAM stInicio;
  std::memcpy(stInicio.IdRede, kRedeCarga, sizeof stInicio.IdRede);
  std::memcpy(stInicio.TimeStamp, kTimeStampAntigo, sizeof stInicio.TimeStamp);
  // 20: the PIN pad holds other tables than these, which is exactly the case here.
  const int iRetornoInicio = pPinpad->PP_TableLoadInit(stInicio);
  if (iRetornoInicio != kRetornoOk && iRetornoInicio != kRetornoTabelasDesatualizadas) {
    FechaPinpad(pPinpad, sFechamento);
    return false;
  }
  for (int iRede = 1; iRede <= kRedes; ++iRede) {
    const std::string sRegistro = RegistroVazio(iRede);
    for (int i = 0; i < kRegistrosPorRede; ++i) {
      if (pPinpad->PP_TableLoadRec(1, static_cast<int>(sRegistro.size()), sRegistro.c_str()) != kRetornoOk) {
        FechaPinpad(pPinpad, sFechamento);
        return false;
      }
    }
  }
  const bool bApagadas = pPinpad->PP_TableLoadEnd() == kRetornoOk;
  FechaPinpad(pPinpad, sFechamento);
  return bApagadas;
}

}  // namespace testador
