// What the desktop's colour and font palettes drop on a window, in the forms
// Linux desktops drag them: a colour as Qt's (and GTK's) application/x-color
// or as a "#rrggbb" text, a font as its face name in plain text. A drop sets
// the window's presentation parameter, as a palette drop does in PM.
#pragma once

#include <optional>
#include <string>

#include "platform/win/pmwin.h"

class QMimeData;

namespace pmwin {

// The colour a drag carries as RGB 0x00RRGGBB; nothing for other data.
std::optional<LONG> droppedColour(const QMimeData* data);

// The PP_FONTNAMESIZE text ("10.Helvetica") a face name dropped on hwnd
// gives: hwnd's own point size, else the size the desktop's font palette
// offers the face in. Nothing when the text names no installed face, or a
// face too long for a face field (FACESIZE with its NUL), as the font
// dialog does not offer one.
std::optional<std::string> droppedFontNameSize(HWND hwnd, const QMimeData* data);

// Sets what a drag carries on hwnd: a colour as PP_BACKGROUNDCOLOR, a face
// as PP_FONTNAMESIZE. False when it carries neither (the drop is refused).
bool acceptPaletteDrop(HWND hwnd, const QMimeData* data);

// True when a drag carries something acceptPaletteDrop would set.
bool isPaletteDrag(HWND hwnd, const QMimeData* data);

}  // namespace pmwin
