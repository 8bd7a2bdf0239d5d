// The test binary exports its own LLVMModuleCreateWithNameInContext (see CMakeLists.txt), so the
// driver, which looks the function up like any other, calls this one; it notes the module's name
// and passes the call on to LLVM itself.
#include "driver_programs.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <mutex>

namespace plat::test {
namespace {

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

std::vector<std::string>& Made() {
  static std::vector<std::string> made;
  return made;
}

using CreateModule = void* (*)(const char*, void*);

// LLVM is loaded with the driver, after this binary, and not in the global scope: find it by name.
CreateModule FindLlvm() {
  std::string path;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && std::strstr(info->dlpi_name, "libLLVM")) {
          *static_cast<std::string*>(out) = info->dlpi_name;
          return 1;
        }
        return 0;
      },
      &path);
  if (path.empty()) return reinterpret_cast<CreateModule>(dlsym(RTLD_NEXT, "LLVMModuleCreateWithNameInContext"));
  void* llvm = dlopen(path.c_str(), RTLD_NOLOAD | RTLD_LAZY);
  return llvm ? reinterpret_cast<CreateModule>(dlsym(llvm, "LLVMModuleCreateWithNameInContext")) : nullptr;
}

}  // namespace

std::vector<std::string> DriverProgramsMade() {
  std::lock_guard<std::mutex> hold(Lock());
  return Made();
}

}  // namespace plat::test

extern "C" void* LLVMModuleCreateWithNameInContext(const char* name, void* context) {
  using namespace plat::test;
  static const CreateModule llvm = FindLlvm();
  {
    std::lock_guard<std::mutex> hold(Lock());
    Made().emplace_back(name ? name : "");
  }
  return llvm(name, context);
}
