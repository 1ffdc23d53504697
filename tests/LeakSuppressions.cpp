// Linked into the widget tests under AddressSanitizer: memory that Qt's PDF view and
// FFmpeg (behind Qt Multimedia) keep until the process ends, which LeakSanitizer would
// report at its end. What such a block holds is not reported either.

extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
  return
      // QPdfView's constructor registers a scroller that Qt never frees.
      "leak:QScroller::grabGesture\n"
      // Qt Pdf's document loading and page rendering.
      "leak:libQt6Pdf.so\n"
      // The backing store of Qt Multimedia's video window, and FFmpeg's codec options,
      // set by its FFmpeg backend.
      "leak:libQt6Multimedia.so\n"
      "leak:libavutil.so\n";
}
