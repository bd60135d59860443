#include "instalador/arquivo_ini.h"

#include "plataforma/arquivo.h"
#include "plataforma/caminhos.h"
#include "plataforma/pagina_codigo.h"
#include "plataforma/texto_perfil.h"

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

Resultado atualizaIniPerfil(const DocumentoIni& dados, const std::string& nomeArq) {
  namespace tp = plataforma::texto_perfil;
  ArquivoIniPronto arquivo{nomeArq, {}};
  std::string sErro;
  switch (plataforma::LerArquivo(plataforma::CaminhoNativo(nomeArq), arquivo.sBytes, sErro)) {
    case plataforma::LeituraArquivo::NaoExiste:
      return escreveIni(dados, nomeArq);
    case plataforma::LeituraArquivo::Erro:
      return Erro::Falha(nomeArq + ": " + sErro);
    case plataforma::LeituraArquivo::Lido:
      break;
  }
  if (arquivo.sBytes.empty()) return escreveIni(dados, nomeArq);

  DocumentoIni novas;
  for (const SecaoIni& secao : dados.Secoes()) {
    if (&secao == &dados.Padrao() || secao.Chaves().empty()) continue;
    if (!tp::AcharSecao(tp::DividirLinhas(arquivo.sBytes), secao.Nome())) {
      SecaoIni& nova = novas.Secao(secao.Nome());
      for (const ChaveIni& chave : secao.Chaves()) nova.Define(chave.sNome, chave.sValor);
      continue;
    }
    for (const ChaveIni& chave : secao.Chaves()) {
      std::string sForma, sBytes;
      if (!formaValorIni(chave.sValor, sForma) || sForma.find_first_of("\r\n") != std::string::npos) {
        return Erro::Falha(nomeArq + ": o valor da chave \"" + chave.sNome + "\" não pode ser escrito");
      }
      if (!plataforma::Utf8ParaWindows1252(sForma, sBytes, sErro)) return Erro::Falha(nomeArq + ": " + sErro);
      arquivo.sBytes = tp::TextoGravado(arquivo.sBytes, secao.Nome(), chave.sNome.c_str(), sBytes.c_str());
    }
  }
  // The default section is always there, and never the installer's.
  if (novas.Secoes().size() > 1) {
    ArquivoIniPronto fim;
    if (auto erro = preparaIni(novas, nomeArq, fim)) return erro;
    if (arquivo.sBytes.back() != '\n' && arquivo.sBytes.back() != '\r') arquivo.sBytes += "\r\n";
    arquivo.sBytes += fim.sBytes;
  }
  return gravaIni(arquivo);
}

Resultado escreveIni(const DocumentoIni& dados, const std::string& nomeArq) {
  ArquivoIniPronto arquivo;
  if (auto erro = preparaIni(dados, nomeArq, arquivo)) return erro;
  return gravaIni(arquivo);
}

}  // namespace instalador
