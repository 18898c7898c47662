// The page's own markup, style and script, kept as files in plgview/page/
// and built into the program as they stand.
#pragma once

namespace plgview {

extern const char page_body[];   // page/page.html: what stands in <body>
extern const char page_style[];  // page/page.css
extern const char page_script[]; // page/page.js

} // namespace plgview
