// libcpp-httplib.so, which the backend stand-in runs on, is built without ThreadSanitizer: the
// synchronisation inside it cannot be seen by the sanitizer, which then reports races between the
// library's own worker threads. Only reports whose stacks pass through that library are silenced;
// the stand-in's own state and everything in this project stays checked. Read by the sanitizer at start.
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions() {
  return "race:libcpp-httplib.so\n";
}
