#pragma once
// Names where a ledger's entries come from while a call runs: the ledger's current source is
// `source` for the scope's life and what it was before afterwards, so scopes nest.
namespace persistence {

template <class Source>
class SourceScope {
 public:
  SourceScope(Source& current, Source source) : current_(current), previous_(current) { current_ = source; }
  ~SourceScope() { current_ = previous_; }
  SourceScope(const SourceScope&) = delete;
  SourceScope& operator=(const SourceScope&) = delete;

 private:
  Source& current_;
  Source previous_;
};

}  // namespace persistence
