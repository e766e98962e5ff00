#pragma once
// libcurl, loaded the first time a request is made. Most runs never make one, and the library
// brings some thirty others (TLS, Kerberos, LDAP, ...) that every start would otherwise load.
#include <curl/curl.h>

struct LibCurl {
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_perform)(CURL*);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  void (*easy_cleanup)(CURL*);
  const char* (*easy_strerror)(CURLcode);
  curl_slist* (*slist_append)(curl_slist*, const char*);
  void (*slist_free_all)(curl_slist*);
};

// The library, loaded and globally initialised once (from any thread); nullptr when it cannot
// be loaded, and requests then fail as if curl had no handle to give.
const LibCurl* Curl();
