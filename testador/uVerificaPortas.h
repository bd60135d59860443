// The tester's window: the labels that explain the port list, the list itself and four buttons. Each click
// goes to CVerificaPortas; the window then shows the port list again.
#pragma once

#include <QWidget>

#include "testador/verifica_portas.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TfrmVerificaPortas : public QWidget {
 public:
  explicit TfrmVerificaPortas(testador::CVerificaPortas& fluxo, QWidget* pPai = nullptr);

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label8;
  QLabel* Label4;
  QLabel* Label6;
  QLabel* Label5;
  QLabel* Label7;
  QPlainTextEdit* mmMensagens;
  QPushButton* btnProcurarPinPad;
  QPushButton* btnApagaTabelasPinPad;
  QPushButton* btnTestar;
  QPushButton* btnFechar;

 private:
  QLabel* CriaRotulo(const char* pcNome, const char* pcTexto, const QRect& area, bool bNegrito,
                     bool bQuebraLinhas = false);
  QPushButton* CriaBotao(const char* pcNome, const char* pcTexto, const QRect& area);
  // A search or an erase holds the window until the PIN pad answers; the cursor says so.
  void ExecutaDemorado(void (testador::CVerificaPortas::*pAcao)());
  void btnFecharClick();

  testador::CVerificaPortas& m_fluxo;
};

// Text of the system (Windows-1252) for a widget.
QString TextoDaJanela(const std::string& sTexto);
