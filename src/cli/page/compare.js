// The page of a comparison of two runs (rododori compare): registered here,
// drawn by page.js's tools.
