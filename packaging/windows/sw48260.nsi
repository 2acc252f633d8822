; The Windows installer of the suite, made by scripts/windows-build:
;   makensis -DVERSION=x.y -DLISTS=<folder> -DOUTFILE=<installer.exe> sw48260.nsi
; LISTS holds the two file lists the build writes from the staged bin\ and share\SW48260\: what
; to install, and what the uninstaller takes away again (nothing else).
Unicode true
; A 64-bit Windows, and a 64-bit-only Wine, run it as it is.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

Name "SW48260 ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\SW48260"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\SW48260"

Section "SW48260"
    SetShellVarContext all
    SetRegView 64
    !include "${LISTS}/install_files.nsh"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateDirectory "$SMPROGRAMS\SW48260"
    CreateShortcut "$SMPROGRAMS\SW48260\SW48260.lnk" "$INSTDIR\bin\SW48260.exe"
    CreateShortcut "$SMPROGRAMS\SW48260\Ser_48260_Update.lnk" "$INSTDIR\bin\Ser_48260_Update.exe"
    CreateShortcut "$SMPROGRAMS\SW48260\Uninstall SW48260.lnk" "$INSTDIR\Uninstall.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "SW48260 ${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what was installed goes; a folder stays when it holds something of the user's.
Section "Uninstall"
    SetShellVarContext all
    SetRegView 64
    !include "${LISTS}/uninstall_files.nsh"
    Delete "$SMPROGRAMS\SW48260\SW48260.lnk"
    Delete "$SMPROGRAMS\SW48260\Ser_48260_Update.lnk"
    Delete "$SMPROGRAMS\SW48260\Uninstall SW48260.lnk"
    RMDir "$SMPROGRAMS\SW48260"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
SectionEnd
