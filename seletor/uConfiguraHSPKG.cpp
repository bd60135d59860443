/*
 * Lays the window out at fixed pixel positions, without layout managers, and connects its controls
 * to the flow it was given. The selection that counts is the one in m_fluxo: a click on a box or
 * on btnMarcarPadrao changes it there, and Mostrar then copies ticks, enabled states and caption
 * back onto the widgets. The constructor must create the boxes and btnMarcarPadrao before the
 * first Mostrar, which reaches them through the member pointers. The widgets belong to their Qt
 * parents, while the flow is only referred to and has to outlive the window.
 */
#include "seletor/uConfiguraHSPKG.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

using seletor::Caixa;

namespace {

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

// The form's font, sized in pixels as the form was drawn. Where it is missing, the nearest faces of the
// same width come next, so that the captions still fit the boxes drawn for them.
constexpr const char* kFamiliasFonte[] = {"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arial",
                                          "DejaVu Sans Condensed"};
// Pixels, not points: the rectangles below are in pixels too, and a point size would grow with the
// screen's DPI while they stayed the same.
constexpr int kPixelsFonte = 11;
constexpr int kPixelsFonteTitulos = 8;

// The form's place on the screen, and its client area: the outer 477 x 496 less the frame of a sizeable
// window (8 pixels each side, a 30-pixel caption bar), which the window manager draws here.
constexpr QPoint kPosicaoJanela{477, 220};
// Width 477 - 2 x 8 = 461; height 496 - 30 - 8 = 458. resize takes the area without the frame, so
// the frame must not be counted in.
constexpr QSize kAreaCliente{461, 458};

QFont Fonte(int iPixels, bool bNegrito) {
  QFont fonte;
  QStringList familias;
  for (const char* pcFamilia : kFamiliasFonte) familias << QString::fromLatin1(pcFamilia);
  fonte.setFamilies(familias);
  fonte.setPixelSize(iPixels);
  fonte.setBold(bNegrito);
  return fonte;
}

// The captions hold accented letters in UTF-8; read as Latin-1, each of them would turn into two
// characters.
QString Texto(const char* pcTexto) { return QString::fromUtf8(pcTexto); }

QString TextoInstrucoes() {
  QStringList linhas;
  for (const char* pcLinha : kLinhasInstrucoes) linhas << Texto(pcLinha);
  // Line feeds go between the entries only, so six entries give five of them, and the empty
  // entries become blank lines.
  return linhas.join(u'\n');
}

// Every control carries its own font: a bold group box would otherwise make its contents bold too.
template <typename Controle>
Controle* Colocar(Controle* pControle, const char* pcNome, const QRect& area, const QFont& fonte) {
  pControle->setObjectName(pcNome);
  pControle->setFont(fonte);
  pControle->setGeometry(area);
  return pControle;
}

}  // namespace

TfmrConfiguraHSPKG::TfmrConfiguraHSPKG(seletor::CSelecaoPacotes& fluxo, QWidget* pPai)
    : QWidget(pPai), m_fluxo(fluxo) {
  setObjectName("fmrConfiguraHSPKG");
  setWindowTitle(Texto(kTituloJanela));
  const QFont fonteNormal = Fonte(kPixelsFonte, false);
  const QFont fonteNegrito = Fonte(kPixelsFonte, true);
  const QFont fonteTitulos = Fonte(kPixelsFonteTitulos, true);
  setFont(fonteNormal);
  move(kPosicaoJanela);
  resize(kAreaCliente);

  gbConfigurador = Colocar(new QGroupBox(Texto(kTituloConfigurador), this), "gbConfigurador",
                           QRect(16, 16, 433, 209), fonteNegrito);
  Label1 = new QLabel(Texto(kTituloPadrao), gbConfigurador);
  // The size given here is provisional: sizeHint runs before Colocar sets the title font, so it
  // measures the text in the inherited one.
  Colocar(Label1, "Label1", QRect(QPoint(16, 24), Label1->sizeHint()), fonteTitulos);
  Label2 = new QLabel(Texto(kTituloEspecificos), gbConfigurador);
  Colocar(Label2, "Label2", QRect(QPoint(240, 24), Label2->sizeHint()), fonteTitulos);
  // The labels size themselves to their text, which depends on the font just set.
  Label1->adjustSize();
  Label2->adjustSize();
  // The boxes' positions count from the corner of gbConfigurador, itself at (16, 16): x = 16 here
  // is 32 in the window.
  cbRVEN5 = CriarCaixa(Caixa::RVEN5, "cbRVEN5", kLegendaRVEN5, QRect(16, 48, 97, 17));
  cbRVEN8 = CriarCaixa(Caixa::RVEN8, "cbRVEN8", kLegendaRVEN8, QRect(16, 72, 97, 17));
  cbRVEN8GP = CriarCaixa(Caixa::RVEN8GP, "cbRVEN8GP", kLegendaRVEN8GP, QRect(240, 48, 97, 17));
  cbTEFZIM = CriarCaixa(Caixa::TEFZIM, "cbTEFZIM", kLegendaTEFZIM, QRect(240, 72, 97, 17));
  cbSSL = CriarCaixa(Caixa::SSL, "cbSSL", kLegendaSSL, QRect(16, 96, 113, 17));

  gbInstrucoes = Colocar(new QGroupBox(Texto(kTituloInstrucoes), this), "gbInstrucoes", QRect(16, 240, 441, 129),
                         fonteNegrito);
  dbInstrucoes = Colocar(new QPlainTextEdit(TextoInstrucoes(), gbInstrucoes), "dbInstrucoes",
                         QRect(8, 16, 417, 97), fonteNormal);
  dbInstrucoes->setReadOnly(true);

  // Created without a text, because its caption changes with the flow's state and comes from
  // Mostrar.
  btnMarcarPadrao = Colocar(new QPushButton(this), "btnMarcarPadrao", QRect(16, 392, 145, 49), fonteNegrito);
  btnGerarArquivo = Colocar(new QPushButton(Texto(kLegendaGerarArquivo), this), "btnGerarArquivo",
                            QRect(184, 392, 113, 49), fonteNegrito);
  btnFechar = Colocar(new QPushButton(Texto(kLegendaFechar), this), "btnFechar", QRect(344, 392, 113, 49),
                      fonteNegrito);

  connect(btnMarcarPadrao, &QPushButton::clicked, this, [this] {
    m_fluxo.btnMarcarPadraoClick();
    Mostrar();
  });
  // No Mostrar follows, so a change this handler made to the ticks or the caption would stay
  // unseen until the next click that calls it.
  connect(btnGerarArquivo, &QPushButton::clicked, this, [this] { m_fluxo.btnGerarArquivoClick(); });
  connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });
  Mostrar();
}

// Needs gbConfigurador to exist already, as the box becomes its child, and the window's font to be
// set, as font() is read here.
QCheckBox* TfmrConfiguraHSPKG::CriarCaixa(Caixa caixa, const char* pcNome, const char* pcLegenda,
                                          const QRect& area) {
  auto* pCaixa = Colocar(new QCheckBox(Texto(pcLegenda), gbConfigurador), pcNome, area, font());
  // Qt has already flipped the box when clicked arrives; the flow flips its own tick and Mostrar
  // makes the two agree. The signal must stay clicked: toggled is also emitted by the setChecked
  // in Mostrar and would send the program's own changes back to the flow as clicks.
  connect(pCaixa, &QCheckBox::clicked, this, [this, caixa] {
    m_fluxo.ClicarCaixa(caixa);
    Mostrar();
  });
  return pCaixa;
}

QCheckBox* TfmrConfiguraHSPKG::CaixaDe(Caixa caixa) const {
  switch (caixa) {
    case Caixa::RVEN5: return cbRVEN5;
    case Caixa::RVEN8: return cbRVEN8;
    case Caixa::RVEN8GP: return cbRVEN8GP;
    case Caixa::TEFZIM: return cbTEFZIM;
    case Caixa::SSL: return cbSSL;
  }
  // Reached only for a value outside the five cases.
  return nullptr;
}

void TfmrConfiguraHSPKG::btnFecharClick() { close(); }

void TfmrConfiguraHSPKG::Mostrar() {
  // Relies on the Caixa values running from 0 without gaps. Mostrar uses the pointer from CaixaDe
  // directly, so a new box needs its case there as well.
  for (std::size_t i = 0; i < seletor::kQuantidadeCaixas; ++i) {
    const auto caixa = static_cast<Caixa>(i);
    const seletor::EstadoCaixa& estado = m_fluxo.Estado(caixa);
    QCheckBox* pCaixa = CaixaDe(caixa);
    pCaixa->setChecked(estado.bMarcada);
    pCaixa->setEnabled(estado.bHabilitada);
  }
  const std::string_view sLegenda = m_fluxo.LegendaBotaoPadrao();
  // The length goes along because a string_view does not promise a closing zero.
  btnMarcarPadrao->setText(QString::fromUtf8(sLegenda.data(), static_cast<qsizetype>(sLegenda.size())));
}
