/*
 * Builds a fixed-size window from hand-set pixel positions and turns its clicks into calls on
 * m_fluxo. The three working buttons go through ExecutaDemorado, which runs a CVerificaPortas
 * method to its end before the window handles anything else; after Testar the finished list is
 * read back into the text box. Windows-1252 text passes through TextoDaJanela on its way to a
 * widget. The window keeps only a reference to the CVerificaPortas, which must therefore outlive
 * it.
 */
#include "testador/uVerificaPortas.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringDecoder>
#include <QStringList>

namespace {

// Captions (Windows-1252).
constexpr char kTituloJanela[] = "Aplicativo para teste das portas seriais";
// A \x escape swallows every hexadecimal digit that follows it, so an accent written this way
// needs a character outside 0-9, A-F and a-f next, or the literal must be split there.
constexpr char kTextoLabel1[] =
    "Este aplicativo ir\xE1 testar as portas seriais de COM1 at\xE9 COM16. O teste a ser feito \xE9 somente a "
    "tentativa de abertura da porta serial.";
constexpr char kTextoLabel2[] = "Resultados mais comuns:";
constexpr char kTextoLabel3[] = "- Ok: ";
constexpr char kTextoLabel8[] = "a porta serial existe e est\xE1 dispon\xEDvel para o uso";
constexpr char kTextoLabel4[] = "- Acesso negado:";
constexpr char kTextoLabel6[] = "a porta serial existe mas est\xE1 ocupada";
constexpr char kTextoLabel5[] = "- O sistema n\xE3o pode encontrar o arquivo especificado: ";
constexpr char kTextoLabel7[] = "a porta serial n\xE3o existe";
constexpr char kTextoProcurar[] = "Procurar Pinpad";
constexpr char kTextoApagar[] = "Apaga Tabelas PinPad";
// The ampersand makes the next letter the Alt shortcut: Alt+T here, Alt+F for Fechar.
constexpr char kTextoTestar[] = "&Testar";
constexpr char kTextoFechar[] = "&Fechar";

// The form's client area, in pixels as it was drawn.
constexpr QSize kAreaCliente{523, 428};

// MS Sans Serif 8 pt (11 pixels); where it is missing, the nearest faces of the same width come next, so
// the captions still fit the places drawn for them.
constexpr const char* kFamiliasFonte[] = {"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arial",
                                          "DejaVu Sans Condensed"};
constexpr int kPixelsFonte = 11;

QFont Fonte(bool bNegrito) {
  QFont fonte;
  QStringList familias;
  for (const char* pcFamilia : kFamiliasFonte) familias << QString::fromLatin1(pcFamilia);
  fonte.setFamilies(familias);
  // Sized in pixels, not points, because the widgets sit at fixed pixel positions: text that grew
  // with the screen's DPI would no longer fit them.
  fonte.setPixelSize(kPixelsFonte);
  fonte.setBold(bNegrito);
  return fonte;
}

// The memo shows a line per port; Qt's text box breaks lines at the line feed alone.
QString TextoMemo(const std::string& sTexto) {
  QString sMemo = TextoDaJanela(sTexto);
  sMemo.remove(QLatin1Char('\r'));
  return sMemo;
}

}  // namespace

QString TextoDaJanela(const std::string& sTexto) {
  QStringDecoder decodificador("windows-1252");
  // Qt may lack this decoder. Latin-1 then stands in: it agrees with Windows-1252 from 0xA0 up,
  // which covers the accents of the captions, and differs only in 0x80 to 0x9F.
  if (!decodificador.isValid()) return QString::fromLatin1(sTexto.data(), static_cast<qsizetype>(sTexto.size()));
  return decodificador(QByteArrayView(sTexto.data(), static_cast<qsizetype>(sTexto.size())));
}

TfrmVerificaPortas::TfrmVerificaPortas(testador::CVerificaPortas& fluxo, QWidget* pPai)
    : QWidget(pPai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint),
      m_fluxo(fluxo) {
  setObjectName("frmVerificaPortas");
  setWindowTitle(TextoDaJanela(kTituloJanela));
  setFont(Fonte(false));
  setFixedSize(kAreaCliente);

  // The one label that wraps: it keeps its 492 by 26 pixels and breaks the sentence inside them.
  Label1 = CriaRotulo("Label1", kTextoLabel1, QRect(8, 8, 492, 26), false, true);
  Label2 = CriaRotulo("Label2", kTextoLabel2, QRect(8, 40, 120, 13), false);
  // From here the labels go in pairs on one row, a bold result and its plain explanation: 3 with
  // 8, 4 with 6, 5 with 7. The second's left edge is fixed, so a longer bold text needs it moved
  // by hand.
  Label3 = CriaRotulo("Label3", kTextoLabel3, QRect(8, 56, 33, 13), true);
  Label8 = CriaRotulo("Label8", kTextoLabel8, QRect(40, 56, 227, 13), false);
  Label4 = CriaRotulo("Label4", kTextoLabel4, QRect(8, 72, 100, 13), true);
  Label6 = CriaRotulo("Label6", kTextoLabel6, QRect(112, 72, 180, 13), false);
  Label5 = CriaRotulo("Label5", kTextoLabel5, QRect(8, 88, 320, 13), true);
  Label7 = CriaRotulo("Label7", kTextoLabel7, QRect(328, 88, 111, 13), false);

  mmMensagens = new QPlainTextEdit(this);
  mmMensagens->setObjectName("mmMensagens");
  mmMensagens->setGeometry(8, 112, 505, 265);
  // A long system error stays on its port's line and is reached by scrolling sideways.
  mmMensagens->setLineWrapMode(QPlainTextEdit::NoWrap);
  mmMensagens->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mmMensagens->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  btnProcurarPinPad = CriaBotao("btnProcurarPinPad", kTextoProcurar, QRect(16, 392, 121, 25));
  btnApagaTabelasPinPad = CriaBotao("btnApagaTabelasPinPad", kTextoApagar, QRect(168, 392, 153, 25));
  btnTestar = CriaBotao("btnTestar", kTextoTestar, QRect(360, 392, 75, 25));
  btnFechar = CriaBotao("btnFechar", kTextoFechar, QRect(440, 392, 75, 25));
  // Enter presses Testar wherever the focus is but on another button.
  btnTestar->setDefault(true);
  btnTestar->setAutoDefault(true);
  // Tab order as the form was drawn: Testar, the list, Fechar, Procurar, Apaga.
  setTabOrder(btnTestar, mmMensagens);
  // Each call puts its second widget right after its first, so every pair must start where the
  // previous one ended.
  setTabOrder(mmMensagens, btnFechar);
  setTabOrder(btnFechar, btnProcurarPinPad);
  setTabOrder(btnProcurarPinPad, btnApagaTabelasPinPad);
  btnTestar->setFocus();

  // The list is read only after the action returns, since btnTestarClick replaces the text that
  // Mensagens() refers to.
  connect(btnTestar, &QPushButton::clicked, this, [this] {
    ExecutaDemorado(&testador::CVerificaPortas::btnTestarClick);
    mmMensagens->setPlainText(TextoMemo(m_fluxo.Mensagens()));
  });
  connect(btnProcurarPinPad, &QPushButton::clicked, this,
          [this] { ExecutaDemorado(&testador::CVerificaPortas::btnProcurarPinPadClick); });
  connect(btnApagaTabelasPinPad, &QPushButton::clicked, this,
          [this] { ExecutaDemorado(&testador::CVerificaPortas::btnApagaTabelasPinPadClick); });
  connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });

  // Centred on the desktop.
  if (const QScreen* pTela = QGuiApplication::primaryScreen()) {
    // Works on the area free of taskbars. With 1920 by 1040 pixels free from (0, 0), the centre is
    // (959, 519) and the top left corner lands at (698, 306). Without a screen the placing is left
    // to the system.
    QRect area(QPoint(), kAreaCliente);
    area.moveCenter(pTela->availableGeometry().center());
    move(area.topLeft());
  }
}

QLabel* TfrmVerificaPortas::CriaRotulo(const char* pcNome, const char* pcTexto, const QRect& area, bool bNegrito,
                                       bool bQuebraLinhas) {
  auto* pRotulo = new QLabel(TextoDaJanela(pcTexto), this);
  pRotulo->setWordWrap(bQuebraLinhas);
  pRotulo->setObjectName(pcNome);
  pRotulo->setFont(Fonte(bNegrito));
  pRotulo->setGeometry(area);
  pRotulo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // A one-line label is as wide as its text, as the form's labels size themselves: a face wider than the
  // form's own must not cut the explanation short.
  if (!bQuebraLinhas) pRotulo->adjustSize();
  return pRotulo;
}

QPushButton* TfrmVerificaPortas::CriaBotao(const char* pcNome, const char* pcTexto, const QRect& area) {
  auto* pBotao = new QPushButton(TextoDaJanela(pcTexto), this);
  pBotao->setObjectName(pcNome);
  pBotao->setGeometry(area);
  pBotao->setAutoDefault(false);
  return pBotao;
}

void TfrmVerificaPortas::ExecutaDemorado(void (testador::CVerificaPortas::*pAcao)()) {
  // Qt keeps override cursors on a stack, so this call and the restore below must stay paired, or
  // the wait cursor remains.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  (m_fluxo.*pAcao)();
  QApplication::restoreOverrideCursor();
}

void TfrmVerificaPortas::btnFecharClick() { close(); }
