#pragma once
// How the entry points are exported by the target's linker: a DLL exports
// what is marked for export, an ELF shared library everything visible.
#if defined(_WIN32)
#define QD_VST_EXPORT __declspec(dllexport)
#else
#define QD_VST_EXPORT __attribute__((visibility("default")))
#endif
// The symbol name a function is emitted under (here: "main", which C++ does
// not let a function of this type be called).
#define QD_VST_SYMBOL(name) __asm__(name)
