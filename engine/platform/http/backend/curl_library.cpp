/*
 * Resolves the libcurl entry points by name into a table of function pointers and sets libcurl up.
 * The constructor gives OptionalLibrary a callback that fills functions_ through the captured
 * this; callers read the table through call() after the library reports ready. One shared instance
 * serves the process, while others can be built for a different file name.
 */
#include "engine/platform/http/backend/curl_library.h"

#include "engine/platform/http/http.h"

namespace brakmoor {

CurlLibrary& CurlLibrary::Shared() {
    static CurlLibrary curl(Http::kCurlLibrary);
    return curl;
}

CurlLibrary::CurlLibrary(std::string name)
    : library_(std::move(name), "HTTP", [this](void* handle) {
          CurlFunctions& f = functions_;
          // Each lookup gets this same string and runs even after an earlier one found nothing, so
          // the single check below covers all sixteen and a partly filled table is reported as an
          // error.
          std::string missing;
          OptionalLibrary::Find(handle, "curl_global_init", f.globalInit, missing);
          OptionalLibrary::Find(handle, "curl_easy_init", f.easyInit, missing);
          OptionalLibrary::Find(handle, "curl_easy_setopt", f.easySetopt, missing);
          OptionalLibrary::Find(handle, "curl_easy_getinfo", f.easyGetinfo, missing);
          OptionalLibrary::Find(handle, "curl_easy_cleanup", f.easyCleanup, missing);
          OptionalLibrary::Find(handle, "curl_easy_strerror", f.easyStrerror, missing);
          OptionalLibrary::Find(handle, "curl_multi_init", f.multiInit, missing);
          OptionalLibrary::Find(handle, "curl_multi_add_handle", f.multiAddHandle, missing);
          OptionalLibrary::Find(handle, "curl_multi_remove_handle", f.multiRemoveHandle, missing);
          OptionalLibrary::Find(handle, "curl_multi_perform", f.multiPerform, missing);
          OptionalLibrary::Find(handle, "curl_multi_info_read", f.multiInfoRead, missing);
          OptionalLibrary::Find(handle, "curl_multi_cleanup", f.multiCleanup, missing);
          OptionalLibrary::Find(handle, "curl_url", f.url, missing);
          OptionalLibrary::Find(handle, "curl_url_set", f.urlSet, missing);
          OptionalLibrary::Find(handle, "curl_url_cleanup", f.urlCleanup, missing);
          OptionalLibrary::Find(handle, "curl_url_strerror", f.urlStrerror, missing);
          if (!missing.empty()) return missing;
          // Once per process, before any other call (it is not safe beside other threads' curl use).
          if (f.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return std::string("curl_global_init failed");
          // Empty text means no error.
          return std::string();
      }) {}

}  // namespace brakmoor
