#include "instalador/download.h"

#include <charconv>
#include <filesystem>
#include <fstream>

#include "instalador/InstaladorLoja.h"
#include "instalador/apiclient.h"
#include "plataforma/arquivo.h"
#include "plataforma/relogio.h"

namespace instalador {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view SUFIXO_PARCIAL = ".parcial";

// A partial file "<destino>.<pid>.parcial" of a run that is no longer running is what a killed download
// left behind: removed before this run makes its own.
void RemovePartesDeRodadasMortas(const std::string& sDestino) {
  const fs::path destino = plataforma::CaminhoDoSistema(sDestino);
  const std::string sPrefixo = plataforma::TextoDoCaminho(destino.filename()) + ".";
  std::error_code erro;
  const fs::path pasta = destino.parent_path().empty() ? fs::path(".") : destino.parent_path();
  for (fs::directory_iterator it(pasta, erro), fim; !erro && it != fim; it.increment(erro)) {
    const std::string sNome = plataforma::TextoDoCaminho(it->path().filename());
    if (!sNome.starts_with(sPrefixo) || !sNome.ends_with(SUFIXO_PARCIAL)) continue;
    const std::string_view sPid =
        std::string_view(sNome).substr(sPrefixo.size(), sNome.size() - sPrefixo.size() - SUFIXO_PARCIAL.size());
    std::uint32_t iPid = 0;
    const auto [pFim, eErro] = std::from_chars(sPid.data(), sPid.data() + sPid.size(), iPid);
    if (sPid.empty() || eErro != std::errc{} || pFim != sPid.data() + sPid.size()) continue;
    if (iPid == plataforma::IdProcesso() || plataforma::ProcessoExiste(iPid)) continue;
    std::error_code erroRemocao;
    fs::remove(it->path(), erroRemocao);
  }
}

// The body goes to a file beside the destination and takes its name only when it is whole.
class ArquivoParcial {
 public:
  explicit ArquivoParcial(const std::string& sDestino)
      : m_sDestino(sDestino),
        m_sCaminho(sDestino + "." + std::to_string(plataforma::IdProcesso()) + std::string(SUFIXO_PARCIAL)) {}
  ~ArquivoParcial() {
    if (m_arquivo.is_open()) m_arquivo.close();
    if (m_bCriado) {
      std::error_code erro;
      fs::remove(m_sCaminho, erro);
    }
  }

  bool Escreve(std::string_view sPedaco) {
    if (!Abre()) return false;
    m_arquivo.write(sPedaco.data(), static_cast<std::streamsize>(sPedaco.size()));
    if (!m_arquivo) m_sErro = "não foi possível escrever " + m_sCaminho;
    return static_cast<bool>(m_arquivo);
  }

  // Closes the file and gives it the destination's name.
  bool Conclui() {
    // An empty body may bring no piece at all; opening here still produces an empty destination
    // file.
    if (!Abre()) return false;
    // Closing flushes the buffer, so a full disk may show only now, before the destination is
    // touched.
    m_arquivo.close();
    if (!m_arquivo) {
      m_sErro = "não foi possível escrever " + m_sCaminho;
      return false;
    }
    std::error_code erro;
    fs::rename(m_sCaminho, m_sDestino, erro);
    if (erro) {
      m_sErro = "não foi possível gravar " + m_sDestino + ": " + erro.message();
      return false;
    }
    m_bCriado = false;
    return true;
  }

  const std::string& Erro() const { return m_sErro; }

 private:
  bool Abre() {
    if (m_arquivo.is_open()) return true;
    // A failure is final: opening again at a later piece would give a file without its beginning.
    if (!m_sErro.empty()) return false;
    m_arquivo.open(m_sCaminho, std::ios::binary | std::ios::trunc);
    if (!m_arquivo) {
      m_sErro = "não foi possível criar " + m_sCaminho;
      return false;
    }
    m_bCriado = true;
    return true;
  }

  std::string m_sDestino;
  std::string m_sCaminho;
  std::ofstream m_arquivo;
  bool m_bCriado = false;
  std::string m_sErro;
};

}  // namespace

Resultado download(Execucao& stExecucao, std::string_view sComando, std::string_view sNome,
                   const std::string& sDestino) {
  std::string sUrl;
  if (auto erro = montaUrlArquivo(stExecucao, sComando, sNome, sUrl)) return erro;
  return downloadUrl(stExecucao, sUrl, sDestino);
}

Resultado downloadUrl(Execucao& stExecucao, const std::string& sUrl, const std::string& sDestino) {
  ArmazemBiscoitos biscoitos;
  if (auto erro = lerBiscoitos(stExecucao, biscoitos)) return erro;
  auto pCliente = createApiClient(biscoitos, std::chrono::milliseconds::zero());

  RemovePartesDeRodadasMortas(sDestino);
  ArquivoParcial arquivo(sDestino);
  RespostaHttp stResposta;
  auto erro = pCliente->Get(sUrl, stResposta, [&](std::string_view sPedaco) { return arquivo.Escreve(sPedaco); });
  if (!arquivo.Erro().empty()) return Erro::Falha(arquivo.Erro());
  if (erro) return erro;
  if (stResposta.iStatus != 200) return Erro::Falha(stResposta.sLinhaStatus);
  if (!arquivo.Conclui()) return Erro::Falha(arquivo.Erro());
  return std::nullopt;
}

}  // namespace instalador
