; The Windows setup of the store kit: the four programs, the two PIN pad libraries and the table source
; in one folder (each program finds beside itself what it reads there: VerificaPortas.exe loads
; "tessaly.dll", Tessaly.dll loads "Pinvex.dll", Pinvex.dll looks for "PinvexLocal.ini"), the example
; "Pinvex.ini" in the Windows directory where the store has none, a Start-menu group for the three
; windows and an uninstaller registered with Windows that removes what this setup put there and nothing
; else. The example of "PinvexLocal.ini" goes beside Pinvex.dll as "PinvexLocal.ini.exemplo": under its
; own name it would hide the store's Pinvex.ini.
;
; Built by scripts/setup-windows.sh (makensis on Linux), which passes:
;   VERSAO   the project's version (CMake), ORIGEM  the folder with the files, SAIDA  the setup to write,
;   ALVO     x86-unicode for the stores' 32-bit setup; amd64-unicode for the one the tests run under wine64.
;
; Silent, for installation scripts: tef-loja-setup-<versão>.exe /S [/D=C:\pasta]  (/D last, no quotes).
; A second setup over the first replaces the programs and keeps the store's own ini files.

Unicode true
Target ${ALVO}
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define PRODUTO "TEF da loja"
!define CHAVE_DESINSTALAR "Software\Microsoft\Windows\CurrentVersion\Uninstall\TefLoja"
!define CHAVE_SETUP "Software\TefLoja"
!define GRUPO "$SMPROGRAMS\${PRODUTO}"

Name "${PRODUTO} ${VERSAO}"
OutFile "${SAIDA}"
!if "${ALVO}" == "amd64-unicode"
  InstallDir "$PROGRAMFILES64\${PRODUTO}"
!else
  InstallDir "$PROGRAMFILES\${PRODUTO}"
!endif
InstallDirRegKey HKLM "${CHAVE_DESINSTALAR}" "InstallLocation"
BrandingText "${PRODUTO} ${VERSAO}"

; No copyright line: the file says what it is and which build, nothing of an owner.
!pragma warning disable 9100
VIProductVersion "${VERSAO_WINDOWS}"
VIFileVersion "${VERSAO_WINDOWS}"
VIAddVersionKey /LANG=1046 "ProductName" "${PRODUTO}"
VIAddVersionKey /LANG=1046 "ProductVersion" "${VERSAO}"
VIAddVersionKey /LANG=1046 "FileVersion" "${VERSAO}"
VIAddVersionKey /LANG=1046 "FileDescription" "Instalação do ${PRODUTO}"

!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TITLE "Instalação do ${PRODUTO} ${VERSAO}"
!define MUI_WELCOMEPAGE_TEXT "Instala nesta máquina o configurador do cliente do PDV (ConfiguraRVEN), o seletor de pacotes (ConfiguraHSPKG), o testador de portas e do PIN pad (VerificaPortas), o instalador da loja (InstaladorLoja) e as bibliotecas do PIN pad (Pinvex e Tessaly).$\r$\n$\r$\nOs arquivos ini que a loja já tiver ficam como estão."
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "PortugueseBR"

; What the setup puts in the folder and takes away again, one list for both.
!macro ArquivosDoKit ACAO
  !insertmacro ${ACAO} "InstaladorLoja.exe"
  !insertmacro ${ACAO} "ConfiguraRVEN.exe"
  !insertmacro ${ACAO} "ConfiguraHSPKG.exe"
  !insertmacro ${ACAO} "VerificaPortas.exe"
  !insertmacro ${ACAO} "Pinvex.dll"
  !insertmacro ${ACAO} "Tessaly.dll"
  !insertmacro ${ACAO} "FonteTabelas.dll"
  !insertmacro ${ACAO} "tabelas-demo.txt"
  !insertmacro ${ACAO} "LEIAME.txt"
  !insertmacro ${ACAO} "LEIAME-FonteTabelas.txt"
  !insertmacro ${ACAO} "loja.bat"
  !insertmacro ${ACAO} "PinvexLocal.ini.exemplo"
!macroend
!macro Instala ARQUIVO
  File "${ORIGEM}\${ARQUIVO}"
!macroend
!macro Remove ARQUIVO
  Delete "$INSTDIR\${ARQUIVO}"
!macroend

; An example ini file goes only where the store has none; the setup remembers that it put it there, and
; keeps a copy of it, so that the uninstaller removes it only when the store has not changed it since.
!macro InstalaExemplo PASTA ARQUIVO VALOR
  ${IfNot} ${FileExists} "${PASTA}\${ARQUIVO}"
    SetOutPath "${PASTA}"
    File "${ORIGEM}\exemplos\${ARQUIVO}"
    WriteRegDWORD HKLM "${CHAVE_SETUP}" "${VALOR}" 1
  ${EndIf}
!macroend

Function .onInit
  !if "${ALVO}" == "amd64-unicode"
    SetRegView 64
  !endif
FunctionEnd

Section "${PRODUTO}"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  !insertmacro ArquivosDoKit Instala
  SetOutPath "$INSTDIR\exemplos"
  File "${ORIGEM}\exemplos\Pinvex.ini"
  !insertmacro InstalaExemplo "$WINDIR" "Pinvex.ini" "ExemploPinvex"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Desinstalar.exe"

  CreateDirectory "${GRUPO}"
  CreateShortcut "${GRUPO}\Configurador do PDV (ConfiguraRVEN).lnk" "$INSTDIR\ConfiguraRVEN.exe"
  CreateShortcut "${GRUPO}\Seletor de pacotes (ConfiguraHSPKG).lnk" "$INSTDIR\ConfiguraHSPKG.exe"
  CreateShortcut "${GRUPO}\Teste das portas e do PIN pad (VerificaPortas).lnk" "$INSTDIR\VerificaPortas.exe"
  CreateShortcut "${GRUPO}\Desinstalar o ${PRODUTO}.lnk" "$INSTDIR\Desinstalar.exe"

  WriteRegStr HKLM "${CHAVE_DESINSTALAR}" "DisplayName" "${PRODUTO}"
  WriteRegStr HKLM "${CHAVE_DESINSTALAR}" "DisplayVersion" "${VERSAO}"
  WriteRegStr HKLM "${CHAVE_DESINSTALAR}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${CHAVE_DESINSTALAR}" "DisplayIcon" "$INSTDIR\VerificaPortas.exe"
  WriteRegStr HKLM "${CHAVE_DESINSTALAR}" "UninstallString" '"$INSTDIR\Desinstalar.exe"'
  WriteRegStr HKLM "${CHAVE_DESINSTALAR}" "QuietUninstallString" '"$INSTDIR\Desinstalar.exe" /S'
  WriteRegDWORD HKLM "${CHAVE_DESINSTALAR}" "NoModify" 1
  WriteRegDWORD HKLM "${CHAVE_DESINSTALAR}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${CHAVE_DESINSTALAR}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  !if "${ALVO}" == "amd64-unicode"
    SetRegView 64
  !endif
FunctionEnd

; $0: 1 when the two files hold the same bytes.
Function un.MesmoConteudo
  Exch $R1  ; second file
  Exch
  Exch $R0  ; first file
  Push $R2
  Push $R3
  Push $R4
  Push $R5
  StrCpy $0 0
  FileOpen $R2 "$R0" r
  FileOpen $R3 "$R1" r
  ${If} $R2 != ""
  ${AndIf} $R3 != ""
    StrCpy $0 1
    ${Do}
      ClearErrors
      FileReadByte $R2 $R4
      IfErrors 0 +3
        StrCpy $R4 "fim"
        ClearErrors
      FileReadByte $R3 $R5
      IfErrors 0 +2
        StrCpy $R5 "fim"
      ${If} $R4 != $R5
        StrCpy $0 0
        ${Break}
      ${EndIf}
      ${IfThen} $R4 == "fim" ${|} ${Break} ${|}
    ${Loop}
  ${EndIf}
  ${If} $R2 != ""
    FileClose $R2
  ${EndIf}
  ${If} $R3 != ""
    FileClose $R3
  ${EndIf}
  Pop $R5
  Pop $R4
  Pop $R3
  Pop $R2
  Pop $R0
  Pop $R1
FunctionEnd

!macro RemoveExemplo PASTA ARQUIVO VALOR
  ReadRegDWORD $1 HKLM "${CHAVE_SETUP}" "${VALOR}"
  ${If} $1 == 1
    Push "${PASTA}\${ARQUIVO}"
    Push "$INSTDIR\exemplos\${ARQUIVO}"
    Call un.MesmoConteudo
    ${If} $0 == 1
      Delete "${PASTA}\${ARQUIVO}"
    ${EndIf}
  ${EndIf}
!macroend

Section "Uninstall"
  SetShellVarContext all
  !insertmacro RemoveExemplo "$WINDIR" "Pinvex.ini" "ExemploPinvex"
  Delete "$INSTDIR\exemplos\Pinvex.ini"
  RMDir "$INSTDIR\exemplos"
  !insertmacro ArquivosDoKit Remove
  Delete "${GRUPO}\Configurador do PDV (ConfiguraRVEN).lnk"
  Delete "${GRUPO}\Seletor de pacotes (ConfiguraHSPKG).lnk"
  Delete "${GRUPO}\Teste das portas e do PIN pad (VerificaPortas).lnk"
  Delete "${GRUPO}\Desinstalar o ${PRODUTO}.lnk"
  RMDir "${GRUPO}"
  Delete "$INSTDIR\Desinstalar.exe"
  ; What the programs wrote beside themselves (hspkg.ini, verificaportas.dat, RVENLOCAL.INI, the
  ; installer's appsettings.json and cookies) is the store's: the folder stays when they are there.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${CHAVE_SETUP}"
  DeleteRegKey HKLM "${CHAVE_DESINSTALAR}"
SectionEnd
