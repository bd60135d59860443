// The package selector's window: it lays out the boxes and buttons, passes each click to the flow and
// shows the flow's state again afterwards.
#pragma once

#include <QWidget>

#include "seletor/caixas.h"
#include "seletor/selecao_pacotes.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TfmrConfiguraHSPKG : public QWidget {
 public:
  explicit TfmrConfiguraHSPKG(seletor::CSelecaoPacotes& fluxo, QWidget* pPai = nullptr);

  QGroupBox* gbConfigurador;
  QLabel* Label1;
  QLabel* Label2;
  QCheckBox* cbRVEN5;
  QCheckBox* cbRVEN8;
  QCheckBox* cbRVEN8GP;
  QCheckBox* cbTEFZIM;
  QCheckBox* cbSSL;
  QGroupBox* gbInstrucoes;
  QPlainTextEdit* dbInstrucoes;
  QPushButton* btnMarcarPadrao;
  QPushButton* btnGerarArquivo;
  QPushButton* btnFechar;

 private:
  QCheckBox* CriarCaixa(seletor::Caixa caixa, const char* pcNome, const char* pcLegenda, const QRect& area);
  QCheckBox* CaixaDe(seletor::Caixa caixa) const;
  void btnFecharClick();
  // Puts the flow's ticks, enabled states and button caption on the widgets.
  void Mostrar();

  seletor::CSelecaoPacotes& m_fluxo;
};
