#pragma once
// `pipmerge-rules operator add NAME [--db LOCATION]`: asks for the new operator's password
// twice (without echo on a terminal; two lines when standard input is not one) and stores its
// slow hash in the review store. `pipmerge-rules operator unlock NAME [--db LOCATION]` lifts
// the name's login locks, its own and its browsers'.
namespace rules {

class OperatorCommand {
 public:
  // `argc`/`argv` from "operator" on; the process's exit status.
  static int Run(int argc, char** argv, const char* defaultDb);
};

}  // namespace rules
