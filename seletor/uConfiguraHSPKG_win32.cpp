#include "seletor/uConfiguraHSPKG_win32.h"

#include <string>

#include "plataforma/pagina_codigo.h"

using seletor::Caixa;
using namespace janela_seletor;

namespace {

// Captions, written in UTF-8 here as in the Qt window.
constexpr char kTituloJanela[] = "INSTALADOR TEF HOSPEDADO";
constexpr char kTituloConfigurador[] = "CONFIGURADOR DE INSTALAÇÂO";
constexpr char kTituloPadrao[] = "PACOTES PADRÃO";
constexpr char kTituloEspecificos[] = "PACOTES ESPECÍFICOS";
constexpr char kLegendaRVEN5[] = "R-VEN 5";
constexpr char kLegendaRVEN8[] = "R-VEN 8";
constexpr char kLegendaRVEN8GP[] = "R-VEN 8 GP";
constexpr char kLegendaTEFZIM[] = "TEF ZIM";
constexpr char kLegendaSSL[] = "Conexão SSL/TLS";
constexpr char kTituloInstrucoes[] = "INSTRUÇÕES";
constexpr char kLegendaGerarArquivo[] = "GERA ARQUIVO";
constexpr char kLegendaFechar[] = "FECHAR";
constexpr const char* kLinhasInstrucoes[] = {
    "",
    "A aplicação gera um arquivo chamado hspkg.ini,este arquivo deverá ser",
    "distribuído junto com o instalador, e colocado na mesma pasta do ",
    "aplicativo ao executá-lo.",
    "",
    "O arquivo deve ser utilizado para exceções do padrão.",
};

constexpr int kPixelsFonte = 11;
constexpr int kPixelsFonteTitulos = 8;

// The form's outer corner on the screen and its client area.
constexpr int kEsquerda = 477;
constexpr int kTopo = 220;
constexpr int kLarguraCliente = 461;
constexpr int kAlturaCliente = 458;

// The captions' UTF-8 in the code page of the controls' texts.
std::string T(std::string_view sUtf8) {
  std::string s1252;
  std::string sErro;
  return plataforma::Utf8ParaWindows1252(sUtf8, s1252, sErro) ? s1252 : std::string(sUtf8);
}

std::string TextoInstrucoes() {
  std::string sTexto;
  for (std::size_t i = 0; i < std::size(kLinhasInstrucoes); ++i) {
    if (i > 0) sTexto += "\r\n";
    sTexto += kLinhasInstrucoes[i];
  }
  return T(sTexto);
}

janelas::OpcoesFormulario Opcoes() {
  janelas::OpcoesFormulario opcoes;
  opcoes.sTitulo = T(kTituloJanela);
  opcoes.iLargura = kLarguraCliente;
  opcoes.iAltura = kAlturaCliente;
  opcoes.eMoldura = janelas::Moldura::Redimensionavel;
  opcoes.bPosicionada = true;
  opcoes.x = kEsquerda;
  opcoes.y = kTopo;
  return opcoes;
}

}  // namespace

janela_seletor::Controle ControleDaCaixa(Caixa caixa) {
  switch (caixa) {
    case Caixa::RVEN5: return cbRVEN5;
    case Caixa::RVEN8: return cbRVEN8;
    case Caixa::RVEN8GP: return cbRVEN8GP;
    case Caixa::TEFZIM: return cbTEFZIM;
    case Caixa::SSL: return cbSSL;
  }
  return cbRVEN5;
}

TfmrConfiguraHSPKG::TfmrConfiguraHSPKG(seletor::CSelecaoPacotes& fluxo)
    : m_fluxo(fluxo),
      m_fonteNormal(janelas::kFaceFormularios, kPixelsFonte, false),
      m_fonteNegrito(janelas::kFaceFormularios, kPixelsFonte, true),
      m_fonteTitulos(janelas::kFaceFormularios, kPixelsFonteTitulos, true),
      m_formulario(Opcoes()) {
  janelas::Formulario& f = m_formulario;
  f.Grupo(gbConfigurador, T(kTituloConfigurador), {16, 16, 433, 209}, m_fonteNegrito);
  f.DentroDe(gbConfigurador);
  f.RotuloAjustado(Label1, T(kTituloPadrao), 16, 24, m_fonteTitulos);
  f.RotuloAjustado(Label2, T(kTituloEspecificos), 240, 24, m_fonteTitulos);
  CriarCaixa(Caixa::RVEN5, kLegendaRVEN5, {16, 48, 97, 17});
  CriarCaixa(Caixa::RVEN8, kLegendaRVEN8, {16, 72, 97, 17});
  CriarCaixa(Caixa::RVEN8GP, kLegendaRVEN8GP, {240, 48, 97, 17});
  CriarCaixa(Caixa::TEFZIM, kLegendaTEFZIM, {240, 72, 97, 17});
  CriarCaixa(Caixa::SSL, kLegendaSSL, {16, 96, 113, 17});
  f.DentroDe(0);

  f.Grupo(gbInstrucoes, T(kTituloInstrucoes), {16, 240, 441, 129}, m_fonteNegrito);
  f.DentroDe(gbInstrucoes);
  f.Memo(dbInstrucoes, {8, 16, 417, 97}, m_fonteNormal, true, false);
  f.DefineTexto(dbInstrucoes, TextoInstrucoes());
  f.DentroDe(0);

  f.Botao(btnMarcarPadrao, "", {16, 392, 145, 49}, m_fonteNegrito, [this] {
    m_fluxo.btnMarcarPadraoClick();
    Mostrar();
  });
  f.Botao(btnGerarArquivo, T(kLegendaGerarArquivo), {184, 392, 113, 49}, m_fonteNegrito,
          [this] { m_fluxo.btnGerarArquivoClick(); });
  f.Botao(btnFechar, T(kLegendaFechar), {344, 392, 113, 49}, m_fonteNegrito, [this] { btnFecharClick(); });
  Mostrar();
}

void TfmrConfiguraHSPKG::CriarCaixa(Caixa caixa, const char* pcLegenda, janelas::Area area) {
  m_formulario.CaixaMarcar(ControleDaCaixa(caixa), T(pcLegenda), area, m_fonteNormal, [this, caixa] {
    m_fluxo.ClicarCaixa(caixa);
    Mostrar();
  });
}

void TfmrConfiguraHSPKG::btnFecharClick() { close(); }

void TfmrConfiguraHSPKG::Mostrar() {
  for (std::size_t i = 0; i < seletor::kQuantidadeCaixas; ++i) {
    const auto caixa = static_cast<Caixa>(i);
    const seletor::EstadoCaixa& estado = m_fluxo.Estado(caixa);
    m_formulario.DefineMarcada(ControleDaCaixa(caixa), estado.bMarcada);
    m_formulario.Habilita(ControleDaCaixa(caixa), estado.bHabilitada);
  }
  m_formulario.DefineTexto(btnMarcarPadrao, T(m_fluxo.LegendaBotaoPadrao()));
}
