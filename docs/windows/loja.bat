@echo off
rem Instalacao de uma loja, um passo do InstaladorLoja por vez; o primeiro que falha para o script.
rem Uso: loja.bat SENHA   (na pasta do InstaladorLoja.exe; o cliente do PDV em C:\Cliente)
cd /d "%~dp0"
InstaladorLoja validacoesini 12345678000199
if errorlevel 1 exit /b 1
InstaladorLoja login 12345678000199 %1 7
if errorlevel 1 exit /b 1
InstaladorLoja download pacote.txt C:\Instalacao\pacote.txt
if errorlevel 1 exit /b 1
InstaladorLoja configurarvenini 12345678000199 7
if errorlevel 1 exit /b 1
InstaladorLoja configuraclientcfg 12345678000199 7 C:\Cliente
if errorlevel 1 exit /b 1
InstaladorLoja configurapdv 12345678000199 C:\Cliente
if errorlevel 1 exit /b 1
