#include "plataforma/arquivo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "plataforma/chamadas_sistema.h"

namespace plataforma {

namespace {

// One write may take only part of the text: with 10 bytes to go and 4 accepted, the next turn
// sends the other 6. After a failure errno still holds the cause.
bool GravarTudo(int iFd, std::string_view sTexto) {
  while (!sTexto.empty()) {
    const long iGravados = Chamadas().pEscrever(iFd, sTexto.data(), sTexto.size());
    if (iGravados < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    sTexto.remove_prefix(static_cast<std::size_t>(iGravados));
  }
  return true;
}

// A new file beside the old one, opened for writing; its name is returned in sTemporario.
int CriarTemporario(const std::filesystem::path& caminho, std::string& sTemporario) {
  // Shared by all threads, so two writers in one process never try the same number at once.
  static std::atomic<unsigned> iSequencia{0};
  for (int iTentativa = 0; iTentativa < 100; ++iTentativa) {
    sTemporario = (caminho.parent_path() / ("." + caminho.filename().string() + "." + std::to_string(getpid()) +
                                            "." + std::to_string(iSequencia.fetch_add(1))))
                      .string();
    const int iFd = Chamadas().pAbrir(sTemporario.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name already taken (EEXIST, from O_EXCL) is worth another number; any other failure
    // goes back with errno intact.
    if (iFd >= 0 || errno != EEXIST) return iFd;
  }
  return -1;
}

void SincronizarPasta(const std::filesystem::path& pasta) {
  const int iFd = Chamadas().pAbrir(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (iFd < 0) return;
  Chamadas().pSincronizar(iFd);
  Chamadas().pFechar(iFd);
}

}  // namespace

LeituraArquivo LerArquivo(const std::string& sCaminho, std::string& sTexto, std::string& sErro) {
  sTexto.clear();
  const int iFd = Chamadas().pAbrir(sCaminho.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (iFd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return LeituraArquivo::NaoExiste;
    sErro = std::strerror(errno);
    return LeituraArquivo::Erro;
  }
  LeituraArquivo eResultado = LeituraArquivo::Lido;
  char acBloco[65536];
  for (;;) {
    const long iLidos = Chamadas().pLer(iFd, acBloco, sizeof acBloco);
    if (iLidos > 0) {
      sTexto.append(acBloco, static_cast<std::size_t>(iLidos));
    } else if (iLidos == 0) {
      break;
    } else if (errno != EINTR) {
      sErro = std::strerror(errno);
      // What was read before the failure stays in sTexto, so the text is whole only with Lido.
      eResultado = LeituraArquivo::Erro;
      break;
    }
  }
  Chamadas().pFechar(iFd);
  return eResultado;
}

FalhaSubstituicao SubstituirArquivo(const std::string& sCaminho, std::string_view sTexto, std::string& sErro) {
  std::filesystem::path caminho(sCaminho);
  std::error_code erro;
  if (std::filesystem::is_symlink(caminho, erro)) {
    const auto destino = std::filesystem::canonical(caminho, erro);
    if (!erro) caminho = destino;
  }
  if (caminho.parent_path().empty()) caminho = std::filesystem::path(".") / caminho;

  // A rename would replace a file whatever its permissions say: one that its user may not write is
  // refused here, as Windows refuses to replace a read-only file.
  struct stat stAtual {};
  const bool bExiste = stat(caminho.c_str(), &stAtual) == 0;
  if (bExiste && Chamadas().pPodeGravar(caminho.c_str()) != 0) {
    sErro = std::strerror(errno);
    return FalhaSubstituicao::Criacao;
  }

  std::string sTemporario;
  const int iFd = CriarTemporario(caminho, sTemporario);
  if (iFd < 0) {
    sErro = std::strerror(errno);
    return FalhaSubstituicao::Criacao;
  }
  int iErro = 0;
  auto passo = [&](bool bOk) {
    if (!bOk && iErro == 0) iErro = errno;
    return bOk && iErro == 0;
  };
  if (bExiste) passo(fchmod(iFd, stAtual.st_mode & 07777) == 0);
  passo(iErro == 0 && GravarTudo(iFd, sTexto));
  passo(iErro == 0 && Chamadas().pSincronizar(iFd) == 0);
  passo(Chamadas().pFechar(iFd) == 0);
  passo(iErro == 0 && Chamadas().pRenomear(sTemporario.c_str(), caminho.c_str()) == 0);
  if (iErro != 0) {
    Chamadas().pApagar(sTemporario.c_str());
    sErro = std::strerror(iErro);
    return FalhaSubstituicao::Gravacao;
  }
  SincronizarPasta(caminho.parent_path());
  return FalhaSubstituicao::Nenhuma;
}

}  // namespace plataforma

namespace plataforma {

// File names are bytes here: whatever code page the text is in reaches the disk as it is.
std::filesystem::path CaminhoDoSistema(std::string_view sCaminho) { return std::filesystem::path(std::string(sCaminho)); }

std::string TextoDoCaminho(const std::filesystem::path& caminho) { return caminho.string(); }

std::FILE* AbrirArquivo(const std::string& sCaminho, const char* pcModo) { return std::fopen(sCaminho.c_str(), pcModo); }

TravaDeArquivo::Tentativa TravaDeArquivo::Tentar(const std::string& sCaminho, int& iErro) {
  Liberar();
  for (;;) {
    const int iFd = Chamadas().pAbrir(sCaminho.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (iFd < 0) {
      iErro = errno;
      return Tentativa::Erro;
    }
    // flock rather than fcntl: an fcntl lock goes when any descriptor of the file in this process is
    // closed; this one belongs to this descriptor alone.
    if (flock(iFd, LOCK_EX | LOCK_NB) != 0) {
      iErro = errno;
      Chamadas().pFechar(iFd);
      return iErro == EWOULDBLOCK || iErro == EINTR ? Tentativa::Ocupada : Tentativa::Erro;
    }
    // The holder before deletes the file as it lets go: a lock taken on that deleted file guards
    // nothing, so take it again on the file that now has the name.
    struct stat stAberto {}, stNome {};
    if (fstat(iFd, &stAberto) == 0 && stat(sCaminho.c_str(), &stNome) == 0 && stAberto.st_dev == stNome.st_dev &&
        stAberto.st_ino == stNome.st_ino) {
      m_iAlca = iFd;
      m_sCaminho = sCaminho;
      return Tentativa::Tomada;
    }
    Chamadas().pFechar(iFd);
  }
}

void TravaDeArquivo::Liberar() {
  if (m_iAlca < 0) return;
  Chamadas().pApagar(m_sCaminho.c_str());
  Chamadas().pFechar(static_cast<int>(m_iAlca));
  m_iAlca = -1;
  m_sCaminho.clear();
}

}  // namespace plataforma
