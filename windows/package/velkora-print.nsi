; The installer of velkora-print for 32-bit Windows. windows/package.sh makes it with
;   makensis -DVERSION=... -DSTAGE=... -DLISTS=... -DOUTFILE=... velkora-print.nsi
; STAGE holds the files of the zip package; LISTS holds install.nsh and uninstall.nsh,
; which name each of them, so the uninstaller removes exactly what was installed and
; never a folder's other contents. The PATH of the system and the user stays as it was:
; the Start-menu entry opens a console with velkora-print on its own PATH.

Unicode true
SetCompressor /SOLID lzma
Name "velkora-print ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\velkora-print"
RequestExecutionLevel admin
ShowInstDetails show
ShowUninstDetails show

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\velkora-print"
!define MENU_FOLDER "$SMPROGRAMS\velkora-print"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "velkora-print"
  SetShellVarContext all
  !include "${LISTS}/install.nsh"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; cmd /k drops the outer pair of quotes, so a path with spaces or brackets
  ; ("Program Files (x86)") keeps its own.
  SetOutPath "$INSTDIR"
  CreateDirectory "${MENU_FOLDER}"
  CreateShortcut "${MENU_FOLDER}\velkora-print console.lnk" "$SYSDIR\cmd.exe" \
    '/k ""$INSTDIR\velkora-print-console.cmd""' "$INSTDIR\velkora-print.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "velkora-print ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The velkora-9 developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "${MENU_FOLDER}\velkora-print console.lnk"
  RMDir "${MENU_FOLDER}"
  !include "${LISTS}/uninstall.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
