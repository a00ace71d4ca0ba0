#!/usr/bin/env bash
# Lists the entry points a Windows program imports from glut32.dll and fails on
# any that a classic glut32.dll lacks (cmake/classic-glut32-exports.txt): the
# installer keeps a working glut32.dll that the system folder holds already,
# and a missing entry point stops the program with a system error box. Fails
# too when the program imports, when it starts, any library but Windows' known
# system libraries (its KnownDLLs, which are only ever taken from the system
# folder): Windows looks for any other first in the program's own folder,
# mostly the Downloads folder, where a web page can leave a file of that name.
#   glut_imports_check.sh PROGRAM.exe
# The program loads glut32.dll late (cmake/delay-load.cmake). The linker
# records no delay-load directory for such imports, so objdump lists them
# nowhere; their names lie in the file as the hint and name entries that the
# loading code reads them by, and are read from there. Imports in the ordinary
# table are read as well.
set -euo pipefail
program=$1
classic=$(dirname "$0")/../../cmake/classic-glut32-exports.txt
objdump=x86_64-w64-mingw32-objdump
command -v "$objdump" >/dev/null || objdump=objdump

# In objdump's import table, the rows under "DLL Name: glut32.dll" up to the
# next empty line; an entry imported by ordinal alone has no name to check.
ordinary=$("$objdump" -p "$program" | awk '
  /^\tDLL Name:/ { inGlut = tolower($3) == "glut32.dll"; next }
  !inGlut || /^\tvma:/ { next }
  NF == 0 { inGlut = 0; next }
  { print ($NF ~ /^[0-9]+$/ ? "ordinal-" $NF : $NF) }')
# Every GLUT entry point's name is glut and a capital; the program itself
# holds no other texts of that form.
texts=$(LC_ALL=C strings -a -n 6 "$program")
late=$(grep -E '^glut[A-Z][A-Za-z0-9]*$' <<<"$texts" || true)
if [ -n "$late" ] && ! grep -qix 'glut32.dll' <<<"$texts"; then
  echo "$program names GLUT entry points but not glut32.dll" >&2
  exit 1
fi
imports=$(printf '%s\n%s\n' "$ordinary" "$late" | sed '/^$/d' | sort -u)
[ -n "$imports" ] || { echo "$program imports nothing from glut32.dll" >&2; exit 1; }

# Windows' KnownDLLs (HKLM\System\CurrentControlSet\Control\Session Manager\KnownDLLs).
known='advapi32 clbcatq combase comdlg32 coml2 difxapi gdi32 gdiplus imagehlp imm32 kernel32 msctf msvcrt
normaliz nsi ole32 oleaut32 psapi rpcrt4 sechost setupapi shcore shell32 shlwapi user32 wldap32 ws2_32'
atStart=$("$objdump" -p "$program" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z' | sed 's/\.dll$//' | sort -u)
searched=$(comm -23 <(echo "$atStart") <(tr ' ' '\n' <<<"$known" | sed '/^$/d' | sort -u))
if [ -n "$searched" ]; then
  echo "$program imports, when it starts, libraries that Windows looks for in its own folder first:" >&2
  echo "$searched" | sed 's/^/  /' >&2
  exit 1
fi

unknown=$(comm -23 <(echo "$imports") <(grep -v '^#' "$classic" | sort -u))
if [ -n "$unknown" ]; then
  echo "$program imports from glut32.dll what a classic glut32.dll lacks:" >&2
  echo "$unknown" | sed 's/^/  /' >&2
  exit 1
fi
# Each late-loaded library's trampoline (dlltool's, one a library) keeps rcx,
# rdx, r8 and r9 and calls the helper that loads the library: the program's own
# (install/delay_load_helper_win32.cpp), which keeps the float argument
# registers xmm0 to xmm3 before it calls anything, not the toolchain's, which
# does not. The trampolines are found by their shape (r8 and r9 kept, the
# import's slot moved into rdx, the library's descriptor into rcx, the call),
# the helper by their call.
code=$("$objdump" -d --no-show-raw-insn "$program")
helpers=$(awk '{ sub(/^ *[0-9a-f]+:\t/, "") }
  step == 4 && /^call / { sub(/^call +(0x)?/, ""); print $1 }
  step == 3 && /^lea +0x[0-9a-f]+\(%rip\),%rcx/ { step = 4; next }
  step == 2 && $0 == "mov    %rax,%rdx" { step = 3; next }
  step == 1 && $0 == "mov    %r9,0x28(%rsp)" { step = 2; next }
  { step = $0 == "mov    %r8,0x30(%rsp)" ? 1 : 0 }' <<<"$code" | sort | uniq -c)
trampolines=$(awk '{ n += $1 } END { print n + 0 }' <<<"$helpers")
if [ "$(wc -l <<<"$helpers")" != 1 ] || [ "$trampolines" -lt 1 ]; then
  echo "$program's late-loading trampolines do not all call one helper:" >&2
  echo "${helpers:-  none found}" >&2
  exit 1
fi
helper=$(awk '{ print $2 }' <<<"$helpers")
kept=$(awk -v at="${helper#0x}:" '$1 == at { inHelper = 1 }
  inHelper && /\tcall / { exit }
  inHelper && /\tmov(aps|ups|dqa|dqu) +%xmm[0-3],/ { sub(/.*\tmov[a-z]+ +/, ""); sub(/,.*/, ""); print }' <<<"$code" | sort -u | paste -sd ' ')
if [ "$kept" != "%xmm0 %xmm1 %xmm2 %xmm3" ]; then
  echo "$program's late-loading helper at $helper stores ${kept:-no float argument register} before its first call, not xmm0 to xmm3 (the toolchain's helper, which loses float arguments?)" >&2
  exit 1
fi
echo "$program imports $(echo "$imports" | wc -l) entry points from glut32.dll, all classic, and only known system libraries when it starts; its $trampolines late-loading trampolines call a helper that keeps xmm0 to xmm3"
