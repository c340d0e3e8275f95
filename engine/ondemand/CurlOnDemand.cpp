// Stand-ins for the libcurl functions the HTTP client calls: libcurl and its thirty-odd
// dependencies (TLS, Kerberos, LDAP, SSH...) are mapped with the first transfer, not at start.
#include <curl/curl.h>

#include <cstdarg>

#include "engine/ondemand/OnDemandLibrary.h"

namespace Engine {
OnDemandLibrary& CurlLibrary() {
  static OnDemandLibrary library("libcurl.so.4");
  return library;
}
}  // namespace Engine

#define ZEL_CURL(...) ZEL_ON_DEMAND(CurlLibrary, __VA_ARGS__)
#define ZEL_CURL_VOID(...) ZEL_ON_DEMAND_VOID(CurlLibrary, __VA_ARGS__)

ZEL_CURL(CURLcode, curl_global_init, (long flags), (flags), CURLE_FAILED_INIT)
ZEL_CURL(CURL*, curl_easy_init, (void), (), nullptr)
ZEL_CURL_VOID(curl_easy_cleanup, (CURL * easy), (easy))
ZEL_CURL(const char*, curl_easy_strerror, (CURLcode code), (code),
         Engine::CurlLibrary().Error().c_str())
ZEL_CURL(curl_slist*, curl_slist_append, (curl_slist * list, const char* text), (list, text),
         nullptr)
ZEL_CURL_VOID(curl_slist_free_all, (curl_slist * list), (list))
ZEL_CURL(CURLM*, curl_multi_init, (void), (), nullptr)
ZEL_CURL(CURLMcode, curl_multi_cleanup, (CURLM * multi), (multi), CURLM_BAD_HANDLE)
ZEL_CURL(CURLMcode, curl_multi_add_handle, (CURLM * multi, CURL* easy), (multi, easy),
         CURLM_BAD_HANDLE)
ZEL_CURL(CURLMcode, curl_multi_remove_handle, (CURLM * multi, CURL* easy), (multi, easy),
         CURLM_BAD_HANDLE)
ZEL_CURL(CURLMcode, curl_multi_perform, (CURLM * multi, int* running), (multi, running),
         CURLM_BAD_HANDLE)
ZEL_CURL(CURLMcode, curl_multi_poll,
         (CURLM * multi, curl_waitfd* extra, unsigned int extraCount, int timeoutMs, int* ready),
         (multi, extra, extraCount, timeoutMs, ready), CURLM_BAD_HANDLE)
ZEL_CURL(CURLMsg*, curl_multi_info_read, (CURLM * multi, int* left), (multi, left), nullptr)

// The two variadic calls take one argument whose type curl's option numbering tells. Their last
// named parameter is an int-sized enumeration, as in libcurl's own definitions.
#ifdef __clang__
#pragma clang diagnostic ignored "-Wvarargs"
#endif
extern "C" CURLcode(curl_easy_setopt)(CURL* easy, CURLoption option, ...) {
  using Fn = CURLcode (*)(CURL*, CURLoption, ...);
  static const Fn fn = Engine::CurlLibrary().Function<Fn>("curl_easy_setopt");
  if (!fn) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, option);
  CURLcode result;
  if (option < CURLOPTTYPE_OBJECTPOINT)
    result = fn(easy, option, va_arg(args, long));
  else if (option < CURLOPTTYPE_FUNCTIONPOINT)
    result = fn(easy, option, va_arg(args, void*));
  else if (option < CURLOPTTYPE_OFF_T)
    result = fn(easy, option, va_arg(args, void (*)()));
  else if (option < CURLOPTTYPE_BLOB)
    result = fn(easy, option, va_arg(args, curl_off_t));
  else
    result = fn(easy, option, va_arg(args, void*));
  va_end(args);
  return result;
}

extern "C" CURLcode(curl_easy_getinfo)(CURL* easy, CURLINFO info, ...) {
  using Fn = CURLcode (*)(CURL*, CURLINFO, ...);
  static const Fn fn = Engine::CurlLibrary().Function<Fn>("curl_easy_getinfo");
  if (!fn) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, info);
  void* out = va_arg(args, void*);  // every kind of answer is written through a pointer
  va_end(args);
  return fn(easy, info, out);
}
