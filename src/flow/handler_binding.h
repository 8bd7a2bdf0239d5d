#pragma once
// Registers a manager's public operation in the handler registry as "Class.Operation", so
// buttons in scene data and script steps reach it through the manager's I() accessor.
#include <string>

#include "platform/core/handlers.h"
#include "platform/core/log.h"

template <class T>
void BindManagerOperation(const char* operation, void (T::*method)()) {
  std::string name = std::string(T::kTypeName) + "." + operation;
  plat::HandlerRegistry::Register(name, [name, method](const plat::HandlerCall&) {
    if (T* manager = T::I()) {
      (manager->*method)();
    } else {
      plat::Log::Warning(name + ": no " + T::kTypeName + " in the scene");
    }
  });
}

// The same for operations that read their arguments.
template <class T, class F>
void BindManagerCall(const char* operation, F call) {
  std::string name = std::string(T::kTypeName) + "." + operation;
  plat::HandlerRegistry::Register(name, [name, call](const plat::HandlerCall& c) {
    if (T* manager = T::I()) {
      call(*manager, c);
    } else {
      plat::Log::Warning(name + ": no " + T::kTypeName + " in the scene");
    }
  });
}
