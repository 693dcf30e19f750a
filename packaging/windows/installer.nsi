; The Windows installer: the 64-bit game for the user who installs it (no administrator needed),
; in %LOCALAPPDATA%\Programs\cycle-arena, with a Start-menu entry and an uninstaller that takes
; away everything it put there. scripts/windows/package.sh defines VERSION, STAGE (the folder
; holding the files to install), PACKAGES (where it writes files.nsh and unfiles.nsh, the lists
; of those files, and the icon) and OUTFILE.
Unicode true
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma

Name "cycle-arena"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\cycle-arena"
InstallDirRegKey HKCU "Software\cycle-arena" "InstallFolder"
Icon "${PACKAGES}/cycle-arena.ico"
UninstallIcon "${PACKAGES}/cycle-arena.ico"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "cycle-arena"
VIAddVersionKey "FileDescription" "cycle-arena installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "See LICENSE.txt"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\cycle-arena"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "cycle-arena"
  SetOutPath "$INSTDIR"
  !include "${PACKAGES}/files.nsh"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The shortcut starts the game in its own folder, where it finds its images and sounds.
  CreateShortCut "$SMPROGRAMS\cycle-arena.lnk" "$INSTDIR\cycle-arena.exe" "" "$INSTDIR\cycle-arena.exe" 0
  WriteRegStr HKCU "Software\cycle-arena" "InstallFolder" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "cycle-arena"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The cycle-arena developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\cycle-arena.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there is removed: the player's settings and replays live elsewhere
; (%APPDATA%, %LOCALAPPDATA%\cycle-arena) and stay.
Section "Uninstall"
  !include "${PACKAGES}/unfiles.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\cycle-arena.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\cycle-arena"
SectionEnd
