; The set-up a teacher double-clicks: installs the Windows folder for her own account, with
; no administrator rights, and never replaces or removes her database and settings.
; scripts/windows-build.sh makes it:
;   makensis -INPUTCHARSET UTF8 -DFOLDER=<the laid-out folder> -DBUILD=<setup-build.nsh>
;            -DPROGRAM_FILES=<uninstall list> -DTOP_NAMES=<names list> -DOUTFILE=<set-up>
;            setup.nsi
; setup-build.nsh, written by the build, defines VERSION and ICON.
; The uninstall list (Delete and RMDir lines) is made from the same folder, so every file
; installed is one the uninstaller removes, and none of her data is among them. The names
; list (StrCmp lines that jump to "ours") names what the folder holds at its top.

; Debian's wine64 runs only 64-bit set-ups; the program is 64-bit anyway.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "${BUILD}"
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define APP "KUVENTA-20"
!define EXE "KUVENTA20Lite.exe"
!define DATABASE "KUVENTA20.GDB"
!define SETTINGS "Config.Ini"
!define UNINSTALLER "desinstalar.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\KUVENTA20Lite"

Name "${APP}"
OutFile "${OUTFILE}"
; Her own folder, writable without elevation: the program keeps its database beside itself.
InstallDir "$LOCALAPPDATA\Programs\KUVENTA20Lite"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${APP} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; A line continued inside a string keeps the next line's leading blanks: none there.
!define MUI_WELCOMEPAGE_TEXT "Este programa instalará ${APP} ${VERSION} para su usuario de \
Windows. No necesita permisos de administrador.$\r$\n$\r$\nSi ya tiene ${APP} instalado, \
se actualiza el programa y se conservan sus datos: ${DATABASE} y ${SETTINGS} no se \
reemplazan.$\r$\n$\r$\nCierre ${APP} antes de continuar.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE LeaveFolderPage
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Spanish"

; $0 becomes 1 when Windows refuses to open FILE with ACCESS and SHARE because another
; process holds it (ERROR_SHARING_VIOLATION). OPEN_EXISTING: nothing is made or written.
!macro IN_USE FILE ACCESS SHARE
    ${If} ${FileExists} "${FILE}"
        StrCpy $3 "${FILE}"
        System::Call 'kernel32::CreateFileW(w r3, i ${ACCESS}, i ${SHARE}, p 0, i 3, i 0, p 0) \
p.r1 ?e'
        Pop $2
        ${If} $1 P<> -1
            System::Call 'kernel32::CloseHandle(p r1)'
        ${ElseIf} $2 = 32
            StrCpy $0 1
        ${EndIf}
    ${EndIf}
!macroend

; Asks her to close the program while it runs from $INSTDIR; without her (/S), or when she
; cancels, the set-up ends with status 2 and changes nothing. Two signs of a running
; program: Windows refuses to open its image for writing, and the engine keeps the
; database open, shared with no one, while it is attached.
!macro WAIT_FOR_PROGRAM_CLOSED PREFIX ACTION
Function ${PREFIX}WaitForProgramClosed
    ${Do}
        StrCpy $0 0
        !insertmacro IN_USE "$INSTDIR\${EXE}" 0x40000000 7 ; GENERIC_WRITE, shared for all
        !insertmacro IN_USE "$INSTDIR\${DATABASE}" 0x80000000 0 ; GENERIC_READ, for no one
        ${If} $0 = 0
            Return
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${APP} está abierto. Ciérrelo y pulse \
Reintentar para ${ACTION}.$\r$\n$\r$\nMientras esté abierto no se cambia ningún \
archivo." /SD IDCANCEL IDRETRY retry
        DetailPrint "${APP} está abierto: no se hizo ningún cambio."
        SetErrorLevel 2
        Quit
        retry:
    ${Loop}
FunctionEnd
!macroend
!insertmacro WAIT_FOR_PROGRAM_CLOSED "" "instalarlo"
!insertmacro WAIT_FOR_PROGRAM_CLOSED "un." "desinstalarlo"

; $R0 becomes 1 when the folder $R1 is one the set-up may write in: missing, empty, or
; holding only what a set-up of ours leaves there, the program or her database among it.
; Another program's files (its firebird.conf, its fbclient.dll) are never replaced, and
; the uninstaller never removes them.
Function IsOwnFolder
    StrCpy $R0 1
    StrCpy $R2 0 ; the program or her database seen
    StrCpy $R5 0 ; anything seen
    FindFirst $R3 $R4 "$R1\*"
    ${DoWhile} $R4 != ""
        ${If} $R4 != "."
        ${AndIf} $R4 != ".."
            StrCpy $R5 1
            ${If} $R4 == "${EXE}"
            ${OrIf} $R4 == "${DATABASE}"
                StrCpy $R2 1
            ${EndIf}
            !include "${TOP_NAMES}"
            StrCmp $R4 "${DATABASE}" ours
            StrCmp $R4 "${SETTINGS}" ours
            StrCmp $R4 "${UNINSTALLER}" ours
            StrCmp $R4 "firebird.log" ours
            StrCmp $R4 "KUVENTA20Lite.log" ours
            StrCmp $R4 "KUVENTA20Lite.log.1" ours
            StrCpy $R0 0
            ours:
        ${EndIf}
        FindNext $R3 $R4
    ${Loop}
    FindClose $R3
    ${If} $R5 = 1
    ${AndIf} $R2 = 0
        StrCpy $R0 0
    ${EndIf}
FunctionEnd

; A folder with another program's files gets a folder of its own inside it; when that one
; too holds files of another, none: $R0 is 0 and the folder is left as it is.
Function ChooseOwnFolder
    StrCpy $R1 "$INSTDIR"
    Call IsOwnFolder
    ${If} $R0 = 1
        Return
    ${EndIf}
    StrCpy $R1 "$INSTDIR\KUVENTA20Lite"
    Call IsOwnFolder
    ${If} $R0 = 1
        StrCpy $INSTDIR "$R1"
    ${EndIf}
FunctionEnd

Function LeaveFolderPage
    StrCpy $R7 "$INSTDIR"
    Call ChooseOwnFolder
    ${If} $R0 = 0
        MessageBox MB_OK|MB_ICONEXCLAMATION "La carpeta $R7 tiene archivos de otro \
programa. Para no tocarlos, elija otra carpeta o una carpeta vacía."
        Abort
    ${ElseIf} $INSTDIR != $R7
        MessageBox MB_OKCANCEL|MB_ICONINFORMATION "La carpeta $R7 tiene archivos de otro \
programa. Para no tocarlos, ${APP} se instalará en una carpeta propia dentro de \
ella:$\r$\n$\r$\n$INSTDIR" IDOK own_folder
        StrCpy $INSTDIR "$R7"
        Abort
        own_folder:
    ${EndIf}
FunctionEnd

Section
    ; Without her (/S) the folder page is not shown: the same choice, said in the details.
    StrCpy $R7 "$INSTDIR"
    Call ChooseOwnFolder
    ${If} $R0 = 0
        DetailPrint "La carpeta $R7 tiene archivos de otro programa: no se hizo ningún cambio."
        MessageBox MB_OK|MB_ICONEXCLAMATION "La carpeta $R7 tiene archivos de otro \
programa. Para no tocarlos, elija otra carpeta o una carpeta vacía." /SD IDOK
        SetErrorLevel 3
        Quit
    ${ElseIf} $INSTDIR != $R7
        DetailPrint "La carpeta $R7 tiene archivos de otro programa: se instala en $INSTDIR."
    ${EndIf}
    Call WaitForProgramClosed
    SetOutPath "$INSTDIR"
    ; Her data: the sample and the settings only where none are yet.
    SetOverwrite off
    File "${FOLDER}\${DATABASE}"
    File "${FOLDER}\${SETTINGS}"
    SetOverwrite on
    File /r /x "${DATABASE}" /x "${SETTINGS}" "${FOLDER}\*.*"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"

    SetOutPath "$INSTDIR"
    CreateShortcut "$DESKTOP\${APP}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0
    CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    Call un.WaitForProgramClosed
    !include "${PROGRAM_FILES}"
    ; What the program and its engine write beside themselves; the set-up wrote only into
    ; a folder of its own, so no other program's log is among them.
    Delete "$INSTDIR\firebird.log"
    Delete "$INSTDIR\KUVENTA20Lite.log"
    Delete "$INSTDIR\KUVENTA20Lite.log.1"
    Delete "$INSTDIR\${UNINSTALLER}"
    Delete "$DESKTOP\${APP}.lnk"
    Delete "$SMPROGRAMS\${APP}.lnk"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ; Stays while anything of hers is in it.
    RMDir "$INSTDIR"
    ${If} ${FileExists} "$INSTDIR\${DATABASE}"
    ${OrIf} ${FileExists} "$INSTDIR\${SETTINGS}"
        DetailPrint "Sus datos se conservan en $INSTDIR"
        MessageBox MB_OK|MB_ICONINFORMATION "Se quitó el programa ${APP}. Sus datos no se \
borraron: siguen en la carpeta$\r$\n$\r$\n$INSTDIR$\r$\n$\r$\n${DATABASE}: los datos de \
la escuela y del grupo.$\r$\n${SETTINGS}: la configuración.$\r$\n$\r$\nSi vuelve a \
instalar ${APP} en esa carpeta, los usará de nuevo." /SD IDOK
    ${EndIf}
SectionEnd
