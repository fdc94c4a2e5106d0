#pragma once
// A shared library the program opens itself, after start-up, rather than the dynamic loader
// before main, and the functions found in it by name: how the sound, text, picture and HTTP
// layers load what they need only when they first need it.
#include <optional>

namespace engine {

class LoadedLibrary {
 public:
  // Opens `file`; `topic` begins the log lines ("audio", "http").
  LoadedLibrary(const char* file, const char* topic);
  // Closes the library unless Keep() was called.
  ~LoadedLibrary();
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  bool IsOpen() const { return handle_ != nullptr; }
  // The function `name` into `out`; false, with a log line, when the library has none.
  template <class F>
  bool Resolve(const char* name, F& out) {
    out = reinterpret_cast<F>(Find(name));
    return out != nullptr;
  }
  // Leaves the library loaded for the rest of the run.
  void Keep() { handle_ = nullptr; }

  // Opens `file` and fills a table of its functions through `resolveAll(library, table)`; when
  // every one was found the library stays loaded for the rest of the run and the table is
  // returned, else nothing.
  template <class Table, class ResolveAll>
  static std::optional<Table> LoadTable(const char* file, const char* topic, ResolveAll resolveAll) {
    LoadedLibrary library(file, topic);
    if (!library.IsOpen()) return std::nullopt;
    Table table{};
    if (!resolveAll(library, table)) return std::nullopt;
    library.Keep();
    return table;
  }

 private:
  void* Find(const char* name);

  const char* file_;
  const char* topic_;
  void* handle_;
};

}  // namespace engine
