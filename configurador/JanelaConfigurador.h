// The configurator's window: shows the state of CFluxoConfigurador and hands it what the user types and
// presses. Object names are those of the controls (edtIP, btIPOK, meCNPJ, edtSenha, edtPDV, btConfigura,
// lbAguarde, StatusBar1...).
#pragma once

#include <QWidget>
#include <memory>
#include <string>

class CFluxoConfigurador;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QStyle;

class JanelaConfigurador : public QWidget {
 public:
  explicit JanelaConfigurador(CFluxoConfigurador& fluxo, QWidget* pPai = nullptr);
  ~JanelaConfigurador() override;

  // A message box with an OK button, as every text of the configurator is shown.
  void MostraMensagem(const std::string& sTexto);

 private:
  void MontaControles();
  void Atualiza();

  CFluxoConfigurador& m_fluxo;
  std::unique_ptr<QStyle> m_pEstiloSenha;
  QGroupBox* GroupBox1 = nullptr;
  QLabel* Label4 = nullptr;
  QLineEdit* edtIP = nullptr;
  QPushButton* btIPOK = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* meCNPJ = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* edtSenha = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* edtPDV = nullptr;
  QPushButton* btConfigura = nullptr;
  QLabel* lbAguarde = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QLabel* m_pPainelStatus = nullptr;
};

// Text of the system (Windows-1252) for a widget, and back.
QString TextoDaJanela(const std::string& sTexto);
std::string TextoDoSistema(const QString& sTexto);
