/*
 * Builds the configurator's window from Qt widgets at fixed positions and ties it to the flow
 * object in both directions. What the user types or presses goes to the flow through signal
 * handlers; the flow calls back when its state changes, and Atualiza then copies that whole state
 * onto the widgets. The window makes no decisions of its own, so what is visible or enabled comes
 * from the flow. Texts are Windows-1252 on the flow's side and QString on the widgets' side,
 * converted at this border.
 */
#include "configurador/JanelaConfigurador.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QStatusBar>
#include <QStringDecoder>
#include <QStringEncoder>

#include "configurador/CFluxoConfigurador.h"

namespace {

// Captions (Windows-1252).
constexpr const char* kTituloJanela = "Configura RVEN";
constexpr const char* kTituloMensagem = "ConfiguraRVEN";
// The literal is split because a hexadecimal escape takes as many hexadecimal digits as follow it,
// and the "e" of "es" would be read as one.
constexpr const char* kTextoInformacoes = "Informa\xE7\xF5" "es";
constexpr const char* kTextoIp = "IP";
constexpr const char* kTextoOk = "OK";
constexpr const char* kTextoCnpj = "CNPJ";
constexpr const char* kTextoSenha = "Senha";
constexpr const char* kTextoPdv = "PDV";
constexpr const char* kTextoConfigura = "Configura";

// Pixels, matched to the geometry in MontaControles: the group box ends at 229 by 166 and the
// status bar takes the last 22 rows, from 170 to 192.
constexpr int kLargura = 235;
constexpr int kAltura = 192;
constexpr int kMaiorIp = 150;
constexpr int kMaiorSenha = 16;
constexpr int kMaiorPdv = 4;
// The masked edit of the CNPJ: the text read back keeps only the 14 digits.
constexpr const char* kMascaraCnpj = "99.999.999/9999-99;_";

// The password shows "*" for each character, as the stores' technicians are used to.
class EstiloSenha : public QProxyStyle {
 public:
  int styleHint(StyleHint eDica, const QStyleOption* pOpcao, const QWidget* pWidget,
                QStyleHintReturn* pRetorno) const override {
    // Only this hint is replaced; the others go on to the base style, so the field otherwise looks
    // like the rest of the window.
    if (eDica == SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(eDica, pOpcao, pWidget, pRetorno);
  }
};

// Drops the mask's points, slash, dash and blanks, so "12.3" gives "123". The range test comes
// before the cast to char, so only ASCII digits are narrowed.
std::string SoDigitos(const QString& sTexto) {
  std::string sDigitos;
  for (const QChar c : sTexto)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) sDigitos += static_cast<char>(c.unicode());
  return sDigitos;
}

}  // namespace

QString TextoDaJanela(const std::string& sTexto) {
  QStringDecoder decodificador("windows-1252");
  // Qt may lack this codec, depending on how it was built. Latin-1 then stands in; it agrees with
  // Windows-1252 except for the codes 0x80 to 0x9F.
  if (!decodificador.isValid()) return QString::fromLatin1(sTexto.data(), static_cast<qsizetype>(sTexto.size()));
  return decodificador(QByteArrayView(sTexto.data(), static_cast<qsizetype>(sTexto.size())));
}

std::string TextoDoSistema(const QString& sTexto) {
  QStringEncoder codificador("windows-1252");
  // Calling the encoder yields a helper object rather than a byte array, so it is converted to
  // give both branches the same type.
  const QByteArray bytes = codificador.isValid() ? QByteArray(codificador(sTexto)) : sTexto.toLatin1();
  return bytes.toStdString();
}

JanelaConfigurador::JanelaConfigurador(CFluxoConfigurador& fluxo, QWidget* pPai)
    : QWidget(pPai, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_fluxo(fluxo),
      m_pEstiloSenha(std::make_unique<EstiloSenha>()) {
  setObjectName("TForm1");
  setWindowTitle(TextoDaJanela(kTituloJanela));
  setFixedSize(kLargura, kAltura);
  // The controls must exist before the callbacks are set and Atualiza runs, as it uses their
  // pointers without testing them.
  MontaControles();
  m_fluxo.DefineMostrador([this](const std::string& sTexto) { MostraMensagem(sTexto); });
  m_fluxo.DefineAoMudar([this] { Atualiza(); });
  Atualiza();
}

JanelaConfigurador::~JanelaConfigurador() {
  // Both callbacks capture this window, so they are taken out before it goes. The flow must
  // therefore still be alive here.
  m_fluxo.DefineMostrador({});
  m_fluxo.DefineAoMudar({});
}

void JanelaConfigurador::MontaControles() {
  auto novoRotulo = [](QWidget* pPai, const char* pcNome, const char* pcTexto, QRect rGeometria) {
    auto* pRotulo = new QLabel(TextoDaJanela(pcTexto), pPai);
    pRotulo->setObjectName(pcNome);
    pRotulo->setGeometry(rGeometria);
    return pRotulo;
  };
  auto novaEdicao = [](QWidget* pPai, const char* pcNome, int iMaximo, QRect rGeometria) {
    auto* pEdicao = new QLineEdit(pPai);
    pEdicao->setObjectName(pcNome);
    // Zero means that no length limit is set here; the CNPJ field uses it because its input mask
    // decides the length.
    if (iMaximo > 0) pEdicao->setMaxLength(iMaximo);
    pEdicao->setGeometry(rGeometria);
    return pEdicao;
  };
  auto novoBotao = [](QWidget* pPai, const char* pcNome, const char* pcTexto, QRect rGeometria) {
    auto* pBotao = new QPushButton(TextoDaJanela(pcTexto), pPai);
    pBotao->setObjectName(pcNome);
    pBotao->setGeometry(rGeometria);
    return pBotao;
  };

  // Each control is given a parent, and Qt deletes children with their parent, so these raw
  // pointers need no delete.
  GroupBox1 = new QGroupBox(TextoDaJanela(kTextoInformacoes), this);
  GroupBox1->setObjectName("GroupBox1");
  GroupBox1->setGeometry(6, 2, 223, 164);

  Label4 = novoRotulo(GroupBox1, "Label4", kTextoIp, QRect(10, 24, 40, 16));
  edtIP = novaEdicao(GroupBox1, "edtIP", kMaiorIp, QRect(52, 20, 118, 24));
  btIPOK = novoBotao(GroupBox1, "btIPOK", kTextoOk, QRect(174, 20, 40, 24));
  Label1 = novoRotulo(GroupBox1, "Label1", kTextoCnpj, QRect(10, 52, 40, 16));
  meCNPJ = novaEdicao(GroupBox1, "meCNPJ", 0, QRect(52, 48, 162, 24));
  meCNPJ->setInputMask(kMascaraCnpj);
  Label2 = novoRotulo(GroupBox1, "Label2", kTextoSenha, QRect(10, 80, 40, 16));
  edtSenha = novaEdicao(GroupBox1, "edtSenha", kMaiorSenha, QRect(52, 76, 162, 24));
  edtSenha->setEchoMode(QLineEdit::Password);
  // setStyle does not take ownership, which is why the window keeps the style in m_pEstiloSenha.
  edtSenha->setStyle(m_pEstiloSenha.get());
  Label3 = novoRotulo(GroupBox1, "Label3", kTextoPdv, QRect(10, 108, 40, 16));
  edtPDV = novaEdicao(GroupBox1, "edtPDV", kMaiorPdv, QRect(52, 104, 50, 24));
  btConfigura = novoBotao(GroupBox1, "btConfigura", kTextoConfigura, QRect(124, 104, 90, 26));
  lbAguarde = novoRotulo(GroupBox1, "lbAguarde", "", QRect(10, 136, 200, 18));
  QPalette paleta = lbAguarde->palette();
  paleta.setColor(QPalette::WindowText, Qt::red);
  lbAguarde->setPalette(paleta);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  StatusBar1->setGeometry(0, kAltura - 22, kLargura, 22);
  m_pPainelStatus = new QLabel(StatusBar1);
  m_pPainelStatus->setObjectName("StatusBar1Painel");
  StatusBar1->addWidget(m_pPainelStatus, 1);

  // textEdited is raised by the user's typing but not by setText, so the texts that Atualiza sets
  // do not come back to the flow as input.
  connect(edtIP, &QLineEdit::textEdited, this, [this](const QString& s) { m_fluxo.DefineTextoIp(TextoDoSistema(s)); });
  connect(meCNPJ, &QLineEdit::textEdited, this, [this](const QString& s) { m_fluxo.DefineTextoCnpj(SoDigitos(s)); });
  connect(edtSenha, &QLineEdit::textEdited, this,
          [this](const QString& s) { m_fluxo.DefineTextoSenha(TextoDoSistema(s)); });
  connect(edtPDV, &QLineEdit::textEdited, this, [this](const QString& s) { m_fluxo.DefineTextoPdv(TextoDoSistema(s)); });
  connect(btIPOK, &QPushButton::clicked, this, [this] { m_fluxo.ConfirmaEndereco(); });
  connect(btConfigura, &QPushButton::clicked, this, [this] { m_fluxo.Configura(); });
}

void JanelaConfigurador::Atualiza() {
  const EstadoJanela& estado = m_fluxo.Estado();
  // Disabling the window disables its children too, so the flags below take visible effect only
  // while this one is true.
  setEnabled(estado.bJanelaHabilitada);
  edtIP->setEnabled(estado.bIpHabilitado);
  btIPOK->setEnabled(estado.bIpOkHabilitado);
  // The casts give the list a single element type; labels and edits mixed would not compile.
  for (QWidget* pControle : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(meCNPJ),
                             static_cast<QWidget*>(Label2), static_cast<QWidget*>(edtSenha),
                             static_cast<QWidget*>(Label3), static_cast<QWidget*>(edtPDV)})
    pControle->setVisible(estado.bIdentificacaoVisivel);
  for (QLineEdit* pEdicao : {meCNPJ, edtSenha, edtPDV}) pEdicao->setEnabled(estado.bIdentificacaoHabilitada);
  btConfigura->setVisible(estado.bConfiguraVisivel);
  btConfigura->setEnabled(estado.bConfiguraHabilitado);
  lbAguarde->setVisible(estado.bAguardeVisivel);
  lbAguarde->setText(TextoDaJanela(estado.sAguarde));
  m_pPainelStatus->setText(TextoDaJanela(estado.sStatus));

  // The edits show the flow's texts; a text the user is typing is the same and is left alone.
  auto ajusta = [](QLineEdit* pEdicao, const QString& sTexto) {
    // setText moves the cursor to the end, so calling it with an equal text would disturb someone
    // typing in the middle.
    if (pEdicao->text() != sTexto) pEdicao->setText(sTexto);
  };
  ajusta(edtIP, TextoDaJanela(estado.sIp));
  // The masked field's text includes separators while the flow holds digits only, so the digits
  // are compared. setText takes the bare digits and the mask puts the separators back.
  if (SoDigitos(meCNPJ->text()) != estado.sCnpj) meCNPJ->setText(TextoDaJanela(estado.sCnpj));
  ajusta(edtSenha, TextoDaJanela(estado.sSenha));
  ajusta(edtPDV, TextoDaJanela(estado.sPdv));
}

void JanelaConfigurador::MostraMensagem(const std::string& sTexto) {
  // The box is modal and runs its own event loop: the call returns once the user has answered,
  // while other events go on being handled.
  QMessageBox::information(this, TextoDaJanela(kTituloMensagem), TextoDaJanela(sTexto), QMessageBox::Ok);
}
