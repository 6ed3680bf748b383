; The installer of velkora-print for 32-bit Windows. windows/package.sh makes it with
;   makensis -DVERSION=... -DSTAGE=... -DLISTS=... -DOUTFILE=... velkora-print.nsi
; STAGE holds the files of the zip package; LISTS holds install.nsh and uninstall.nsh,
; which name each of them, so the uninstaller removes exactly what was installed and
; never a folder's other contents. The PATH of the system and the user stays as it was:
; the Start-menu entry opens a console with velkora-print on its own PATH. SIZE_KB is
; the files' size, for the uninstall entry. The folders above $INSTDIR that the installer
; makes are removed by the uninstaller once empty, and no folder that was there before.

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

Var madeFolder

Section "velkora-print"
  SetShellVarContext all
  ; The uppermost folder of $INSTDIR that is not there yet, or none: the shortest
  ; prefix ending before a backslash (past the drive's) that names no folder.
  StrCpy $madeFolder ""
  StrCpy $0 3
  findMade:
    StrCpy $1 "$INSTDIR" 1 $0
    StrCmp $1 "" checkWhole
    StrCmp $1 "\" 0 nextCharacter
    StrCpy $2 "$INSTDIR" $0
    IfFileExists "$2\*.*" nextCharacter
    StrCpy $madeFolder "$2"
    Goto foundMade
  nextCharacter:
    IntOp $0 $0 + 1
    Goto findMade
  checkWhole:
    IfFileExists "$INSTDIR\*.*" foundMade
    StrCpy $madeFolder "$INSTDIR"
  foundMade:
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
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\velkora-print.exe",0'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegStr HKLM "${UNINSTALL_KEY}" "MadeFolder" "$madeFolder"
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
  ; Up to the uppermost folder the installer made, each only once empty: the parent is
  ; what comes before the last backslash.
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "MadeFolder"
  StrCpy $0 "$INSTDIR"
  StrCmp $1 "" removedMade
  removeMade:
    StrCmp $0 $1 removedMade
    StrLen $2 "$0"
  findBackslash:
    IntOp $2 $2 - 1
    IntCmp $2 0 removedMade removedMade
    StrCpy $3 "$0" 1 $2
    StrCmp $3 "\" 0 findBackslash
    StrCpy $0 "$0" $2
    RMDir "$0"
    Goto removeMade
  removedMade:
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
