; The Windows installer of Vardenel, made by makensis from the staged program
; (the vardenel_installer target, packaging/windows/windows.cmake), which
; defines:
;   VERSION      the release, 1.08.N
;   VERSION_QUAD the same as Windows' four numbers, 1.8.N.0
;   PUBLISHER    who publishes it
;   ICON         the program's icon (.ico)
;   FILES        the staged files to install (File lines)
;   UNFILES      the same files and their folders to remove (Delete, RMDir)
;   INUSE        the same files, each checked for a process that holds it
;   SIZE_KB      the staged program's size in KiB
;   OUTFILE      the installer to write
;
; Without administrator rights it installs for the user alone
; (%LOCALAPPDATA%\Programs\Vardenel, HKCU); run as administrator, for all
; users (Program Files, HKLM). /S installs and uninstalls silently;
; /CurrentUser asks for the user's install where the installer runs as
; administrator. The uninstaller removes only what the installer put there:
; never the data folder (%APPDATA%\Vardenel) nor the printed PDFs.
;
; While a Vardenel of the install runs, Windows keeps its files from being
; replaced or removed: neither the installer nor the uninstaller then changes
; anything. Interactively they ask for the program to be closed (never
; closing it: a typed case would be lost) and try again; with /S they end
; with status 32, ERROR_SHARING_VIOLATION. Over an earlier release the
; installer first runs that release's own uninstaller, which removes exactly
; the files that release installed, so that only this release's remain.

; A 64-bit installer for a 64-bit program: Program Files and the registry are
; the 64-bit ones, and no 32-bit Windows layer is needed to run it.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!define APP_NAME "Vardenel"
!define ERROR_SHARING_VIOLATION 32
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vardenel"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "Vardenel"
!define MULTIUSER_USE_PROGRAMFILES64
; /AllUsers without administrator rights.
!define MULTIUSER_INIT_TEXT_ALLUSERSNOTPOSSIBLE "すべてのユーザーに Vardenel をインストールするには、管理者として実行してください。"
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh

; A file that cannot be written ends the install: never a success with a file
; left unreplaced.
AllowSkipFiles off

Name "${APP_NAME} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${APP_NAME} ${VERSION}"
VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=1041 "ProductName" "${APP_NAME}"
VIAddVersionKey /LANG=1041 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1041 "FileDescription" "${APP_NAME} ${VERSION} のセットアップ"
VIAddVersionKey /LANG=1041 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "LegalCopyright" "GPL-3.0-or-later"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\vardenel.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

Function .onInit
  SetRegView 64
  !insertmacro MULTIUSER_INIT
FunctionEnd

; One of the program's files in the folder $R0 (INUSE) as the installer's
; File and the uninstaller's Delete would open it; $R9 is set to the first
; that another process holds (a running vardenel.exe holds itself, its DLLs
; and its fonts). A file that is not there is not in use.
!macro VARDENEL_IN_USE file
  ${If} $R9 == ""
    System::Call 'kernel32::CreateFileW(w "$R0\${file}", i 0x40000000, i 1, p 0, i 3, i 0, p 0) p .R1 ?e'
    Pop $R2
    ${If} $R1 != -1
      System::Call 'kernel32::CloseHandle(p R1)'
    ${ElseIf} $R2 = ${ERROR_SHARING_VIOLATION}
    ${OrIf} $R2 = 33
      StrCpy $R9 "$R0\${file}"
    ${EndIf}
  ${EndIf}
!macroend

; Changes nothing while the program's files in the folder $R0 are in use:
; asks to close the program and looks again, or ends with status 32 where the
; answer is Cancel or nobody can answer (/S).
!macro VARDENEL_WAIT_UNTIL_CLOSED un what
Function ${un}WaitUntilClosed
  look:
    StrCpy $R9 ""
    !include "${INUSE}"
    ${If} $R9 != ""
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Vardenel が実行中のため、${what}できません（「$R9」が使用中です）。$\r$\n$\r$\n保存していないケースがあれば保存してから Vardenel を終了し、「再試行」をクリックしてください。$\r$\n「キャンセル」をクリックすると、何も変更せずに終了します。" /SD IDCANCEL IDRETRY look
      SetErrorLevel ${ERROR_SHARING_VIOLATION}
      Quit
    ${EndIf}
FunctionEnd
!macroend
!insertmacro VARDENEL_WAIT_UNTIL_CLOSED "" "インストール"
!insertmacro VARDENEL_WAIT_UNTIL_CLOSED "un." "アンインストール"

Function un.onInit
  SetRegView 64
  !insertmacro MULTIUSER_UNINIT
  ; The uninstaller lies in the folder it removes: the install it belongs to
  ; is the one whose registered folder that is, whoever runs it.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    Call un.MultiUser.InstallMode.CurrentUser
  ${ElseIf} $1 == $INSTDIR
    Call un.MultiUser.InstallMode.AllUsers
  ${EndIf}
FunctionEnd

Section "Vardenel" SecProgram
  SectionIn RO
  ; The earlier release of this install (HKCU or HKLM, as this one), where
  ; there is one.
  ReadRegStr $R3 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  StrCpy $R0 "$INSTDIR"
  Call WaitUntilClosed
  ${If} $R3 != ""
  ${AndIf} $R3 != "$INSTDIR"
    StrCpy $R0 "$R3"
    Call WaitUntilClosed
  ${EndIf}
  ; Its own uninstaller removes what it installed, run in place (_?=) so
  ; that it is waited for and its status known; it leaves the engineer's
  ; files and, run so, itself.
  ${If} $R3 != ""
  ${AndIf} ${FileExists} "$R3\uninstall.exe"
    ClearErrors
    ExecWait '"$R3\uninstall.exe" /S _?=$R3' $R4
    ${If} ${Errors}
      StrCpy $R4 2
    ${EndIf}
    ${If} $R4 <> 0
      MessageBox MB_OK|MB_ICONSTOP "前のリリースの Vardenel（「$R3」）を削除できなかったため、インストールを中止しました（終了コード $R4）。" /SD IDOK
      SetErrorLevel $R4
      Quit
    ${EndIf}
    Delete "$R3\uninstall.exe"
    RMDir "$R3"
  ${EndIf}
  SetOutPath "$INSTDIR"
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${APP_NAME}.lnk" "$INSTDIR\vardenel.exe" "" "$INSTDIR\vardenel.exe" 0

  ; SHCTX: HKCU for the user's install, HKLM for all users' (MultiUser). An
  ; administrator tells the two apart in 「アプリ」 by their names.
  ${If} $MultiUser.InstallMode == "AllUsers"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}（すべてのユーザー）"
  ${Else}
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}（このユーザーのみ）"
  ${EndIf}
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vardenel.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  StrCpy $R0 "$INSTDIR"
  Call un.WaitUntilClosed
  Delete "$SMPROGRAMS\${APP_NAME}.lnk"
  !include "${UNFILES}"
  ; Run in place (_?=: waited for, with its status), it cannot remove
  ; itself, nor therefore the folder; the installer that runs it so removes
  ; both.
  Delete "$INSTDIR\uninstall.exe"
  ; Removed only where nothing else lies in it.
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
