#pragma once
// The entries of the information material: which file the film button, the two video
// entries and the seven document entries of the main window open, and the opening itself
// (set the file, then show the dialog modally).

#include <QString>

#include <optional>

class TFormPDF;
class TFormVideo;

namespace media {

// File name of the video of a video entry: tag 0 the program video, tag 1 the lens video.
// Any other tag has none (empty): the entry keeps the film set before.
QString VideoOfEntry(int tag);

// File name of the document of a document entry: tags 0 to 5 name a document, tag 6 gives
// an empty name (the entry has no document), any other tag nothing (the dialog keeps the
// name set before).
std::optional<QString> DocumentOfEntry(int tag);

// The film button of the Information page: plays the program video.
void OpenProgramFilm(TFormVideo& dialog);
// A video entry of the information-material page.
void OpenVideoEntry(TFormVideo& dialog, int tag);
// A document entry of the information-material page.
void OpenDocumentEntry(TFormPDF& dialog, int tag);

}  // namespace media
