// Files that the executable carries, their bytes as they are in the source
// tree, made into a source at build time (src/cli/CMakeLists.txt): the
// charting library of the HTML pages and the page's own template, script and
// style.
#pragma once

#include <string_view>

namespace cli::embedded {

extern const std::string_view uplot_js;   // third_party/uplot/dist/uPlot.iife.min.js
extern const std::string_view uplot_css;  // third_party/uplot/dist/uPlot.min.css
extern const std::string_view uplot_license;  // third_party/uplot/LICENSE
extern const std::string_view page_html;  // src/cli/page/page.html
extern const std::string_view page_js;    // src/cli/page/page.js
extern const std::string_view page_css;   // src/cli/page/page.css
extern const std::string_view compare_js;  // src/cli/page/compare.js
extern const std::string_view skill_js;    // src/cli/page/skill.js

}  // namespace cli::embedded
