#include "plataforma/perfil.h"

#include <windows.h>

#include "plataforma/arquivo.h"

namespace plataforma {

std::uint32_t LerPerfilTexto(const char* pcSecao, const char* pcChave, const char* pcPadrao, char* pcDestino,
                             std::uint32_t iTamanho, const char* pcArquivo) {
  return GetPrivateProfileStringA(pcSecao, pcChave, pcPadrao, pcDestino, iTamanho, pcArquivo);
}

std::string LerPerfilTexto(const std::string& sSecao, const std::string& sChave, const std::string& sPadrao,
                           const std::string& sArquivo) {
  // The function gives no length of its own: a value that fills the buffer to the last character may
  // have been cut, so the buffer grows until one is left over.
  std::string sValor(256, '\0');
  for (;;) {
    const DWORD iCopiados = GetPrivateProfileStringA(sSecao.c_str(), sChave.c_str(), sPadrao.c_str(), sValor.data(),
                                                     static_cast<DWORD>(sValor.size()), sArquivo.c_str());
    if (iCopiados + 1 < sValor.size()) {
      sValor.resize(iCopiados);
      return sValor;
    }
    sValor.assign(sValor.size() * 4, '\0');
  }
}

std::uint32_t LerPerfilInteiro(const char* pcSecao, const char* pcChave, std::int32_t iPadrao, const char* pcArquivo) {
  return GetPrivateProfileIntA(pcSecao, pcChave, iPadrao, pcArquivo);
}

bool GravarPerfilTexto(const char* pcSecao, const char* pcChave, const char* pcValor, const char* pcArquivo) {
  return WritePrivateProfileStringA(pcSecao, pcChave, pcValor, pcArquivo) != 0;
}

bool GravarPerfilTextos(const std::vector<GravacaoPerfil>& vGravacoes, const char* pcArquivo) {
  // The system writes one key per call. When one of them fails the file gets back what it held before
  // the first, so that the change is whole or absent as the contract says.
  const std::string sArquivo = pcArquivo != nullptr ? pcArquivo : "win.ini";
  char acCaminho[MAX_PATH] = {};
  // The file the functions use: a bare name lives in the Windows directory.
  if (sArquivo.find_first_of("\\/") == std::string::npos) {
    GetWindowsDirectoryA(acCaminho, sizeof acCaminho);
  }
  const std::string sCaminho = acCaminho[0] != '\0' ? std::string(acCaminho) + "\\" + sArquivo : sArquivo;
  std::string sAntes;
  std::string sErro;
  const LeituraArquivo eAntes = LerArquivo(sCaminho, sAntes, sErro);
  if (eAntes == LeituraArquivo::Erro) return false;
  for (const auto& stGravacao : vGravacoes) {
    if (WritePrivateProfileStringA(stGravacao.sSecao.c_str(), stGravacao.sChave.c_str(), stGravacao.sValor.c_str(),
                                   pcArquivo) == 0) {
      if (eAntes == LeituraArquivo::Lido)
        SubstituirArquivo(sCaminho, sAntes, sErro);
      else
        DeleteFileW(CaminhoDoSistema(sCaminho).c_str());
      return false;
    }
  }
  return true;
}

}  // namespace plataforma
