#pragma once

// The plain fetch of a picture's bytes, apart from the HTTP request routine: one GET
// for any content type, redirects followed, and the status not examined, so an error
// page's body comes back like a picture. CurlPlainFetch is the real one.

#include "text/text.h"

namespace veltrano::platform {

class PlainFetch {
 public:
  virtual ~PlainFetch() = default;

  // The body of an "http" or "https" address ("#" and what follows are not sent; a
  // user name and password in it are used). Empty bytes for an empty address, one
  // without a host ("http:" alone), a failed connection or request, a fetch past its
  // time and a body past its bound; the bytes read before another failure part-way.
  virtual Bytes FetchUrlBytes(TextView address) = 0;
};

}  // namespace veltrano::platform
