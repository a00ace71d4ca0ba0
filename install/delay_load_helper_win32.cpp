// The resolution of a late-loaded import at its first call, in place of
// MinGW's __delayLoadHelper2 (the linker takes this one and never pulls in
// the run-time library's).
//
// dlltool's trampoline for each late-loaded library (cmake/delay-load.cmake)
// keeps rcx, rdx, r8 and r9 around the call of __delayLoadHelper2, and then
// jumps to the function it found, with the registers the caller set. It keeps
// no xmm register, though the Windows x64 convention passes the first four
// float and double arguments in xmm0 to xmm3, and loading a library or looking
// up a function may change them: glClearColor(0.157f, 0, 0, 0) then arrives as
// glClearColor(0, 0, 0, 0). So the entry below keeps xmm0 to xmm5 (the vector
// convention's arguments too) around the resolution.
//
// A library is taken as loaded already (glut32.dll, by its full path after its
// check) or from the system folder by its full path, never by a search: MinGW's
// helper searches by the name alone, which stays out of the program's folder
// only where restrictLibrarySearch could restrict the search.
#include <windows.h>
#include <delayimp.h>

#include <cstring>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

// Where the descriptors of this executable point: offsets from its start.
template <typename T> T* inImage(RVA offset)
{
    return reinterpret_cast<T*>(reinterpret_cast<char*>(&__ImageBase) + offset);
}

// What a late import that cannot be resolved raises, as every helper of this
// name does, with what was looked for; a handler that goes on may have put the
// function to call in info.pfnCur.
FARPROC raiseUnresolved(DWORD error, DelayLoadInfo& info)
{
    info.dwLastError = GetLastError();
    const ULONG_PTR argument = reinterpret_cast<ULONG_PTR>(&info);
    RaiseException(VcppException(ERROR_SEVERITY_ERROR, error), 0, 1, &argument);
    return info.pfnCur;
}

// The library as this process has it already (glut32.dll loaded by its full
// path after its check, OPENGL32.dll by glut32.dll's imports), one reference
// more, else the system folder's by its full path: no search ever looks in
// the program's own folder, even on a Windows where the search could not be
// restricted.
HMODULE libraryToLoad(const char* name)
{
    HMODULE library = nullptr;
    if (GetModuleHandleExA(0, name, &library))
        return library;
    char path[MAX_PATH];
    const UINT folderLength = GetSystemDirectoryA(path, MAX_PATH);
    const std::size_t nameLength = std::strlen(name);
    if (folderLength == 0 || folderLength + 1 + nameLength >= MAX_PATH) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    path[folderLength] = '\\';
    std::memcpy(path + folderLength + 1, name, nameLength + 1);
    return LoadLibraryA(path);
}

HMODULE loadedLibrary(DelayLoadInfo& info)
{
    HMODULE* handle = inImage<HMODULE>(info.pidd->rvaHmod);
    HMODULE library = static_cast<HMODULE>(
        InterlockedCompareExchangePointer(reinterpret_cast<void**>(handle), nullptr, nullptr));
    if (library != nullptr)
        return library;
    library = libraryToLoad(info.szDll);
    if (library == nullptr)
        return nullptr;
    // Another thread's first call may have loaded it meanwhile: one reference is kept.
    if (InterlockedExchangePointer(reinterpret_cast<void**>(handle), library) == library)
        FreeLibrary(library);
    return library;
}

}  // namespace

// Called by the entry below with the library's descriptor and the import's
// slot in its address table; fills the slot and returns the function.
extern "C" __attribute__((used)) FARPROC nimbralResolveLateImport(const ImgDelayDescr* descriptor,
                                                                  FARPROC* slot)
{
    DelayLoadInfo info{};
    info.cb = sizeof info;
    info.pidd = descriptor;
    info.ppfn = slot;
    info.szDll = inImage<const char>(descriptor->rvaDLLName);
    const FARPROC* slots = inImage<const FARPROC>(descriptor->rvaIAT);
    const IMAGE_THUNK_DATA& name = inImage<const IMAGE_THUNK_DATA>(descriptor->rvaINT)[slot - slots];
    info.dlp.fImportByName = !IMAGE_SNAP_BY_ORDINAL(name.u1.Ordinal);
    if (info.dlp.fImportByName)
        info.dlp.szProcName = inImage<const IMAGE_IMPORT_BY_NAME>(name.u1.AddressOfData)->Name;
    else
        info.dlp.dwOrdinal = IMAGE_ORDINAL(name.u1.Ordinal);

    info.hmodCur = loadedLibrary(info);
    if (info.hmodCur == nullptr)
        return raiseUnresolved(ERROR_MOD_NOT_FOUND, info);
    const LPCSTR function = info.dlp.fImportByName
                                ? info.dlp.szProcName
                                : reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(info.dlp.dwOrdinal));
    info.pfnCur = GetProcAddress(info.hmodCur, function);
    if (info.pfnCur == nullptr)
        return raiseUnresolved(ERROR_PROC_NOT_FOUND, info);
    *slot = info.pfnCur;
    return info.pfnCur;
}

// Entered from a trampoline with the stack 8 bytes past a 16-byte boundary:
// 0x88 bytes give the callee its 32 bytes of home space and six aligned xmm
// slots. The unwind data lets an exception raised above pass through.
asm(R"(
    .text
    .globl __delayLoadHelper2
    .def __delayLoadHelper2; .scl 2; .type 32; .endef
    .seh_proc __delayLoadHelper2
__delayLoadHelper2:
    subq $0x88, %rsp
    .seh_stackalloc 0x88
    .seh_endprologue
    movaps %xmm0, 0x20(%rsp)
    movaps %xmm1, 0x30(%rsp)
    movaps %xmm2, 0x40(%rsp)
    movaps %xmm3, 0x50(%rsp)
    movaps %xmm4, 0x60(%rsp)
    movaps %xmm5, 0x70(%rsp)
    call nimbralResolveLateImport
    movaps 0x20(%rsp), %xmm0
    movaps 0x30(%rsp), %xmm1
    movaps 0x40(%rsp), %xmm2
    movaps 0x50(%rsp), %xmm3
    movaps 0x60(%rsp), %xmm4
    movaps 0x70(%rsp), %xmm5
    addq $0x88, %rsp
    ret
    .seh_endproc
)");
