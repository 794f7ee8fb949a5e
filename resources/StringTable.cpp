// The string table.
#include "resources/Resources.h"

extern const RESSTRING ProgramStrings[] = {
    {IDS_PROGRAMTITLE, "Horaveld"},
    {IDS_LANGUAGE, "EN"},
    {IDS_BUTTON_OK, "OK"},
    {IDS_BUTTON_CANCEL, "Cancel"},
    {IDS_BUTTON_HELP, "Help"},
    {IDS_VERSION, "Version %s"},
    {IDS_COPYRIGHT, "\xC2\xA9 %s the Horaveld developers"},
    {IDS_UTC_DESCRIPTION, "(Coordinated Universal Time)"},
    {IDS_LOCAL_DESCRIPTION, "(Local Time)"},
    {IDS_MOVE_UP, "Move up"},
    {IDS_MOVE_DOWN, "Move down"},
    {IDS_CONFIRM_TITLE, "Please Confirm"},
    {IDS_CONFIRM_DELETE, "Delete clock %u?"},
    {IDS_ERROR_TITLE, "Error"},
    {IDS_ERROR_CLOCKDATA, "Failed to get clock data."},
    {IDS_ERROR_NOTEBOOK, "Error populating notebook."},
    {IDS_ERROR_ZONEDATABASE, "Unable to read timezone database (%s)."},
    {IDS_RESET_PROMPT,
     "The clock settings format has changed, and the saved configuration is no longer valid.\r\n\n"
     "Select OK to reset your saved clocks to default settings, or Cancel to exit."},
    {IDS_ERROR_SAVE, "The settings could not be saved in %s.\n\nThe disk may be full or the file read-only."},
    {IDS_RESET_TITLE, "Reset Configuration"},
    {IDS_PROFILE_UNUSABLE, "The settings file %s cannot be used: %s."},
    {IDS_PROFILE_DEFAULTS, "Horaveld starts with the default clocks, and changes cannot be saved."},
    {IDS_PROFILE_READ_ONLY, "Horaveld starts with the clocks saved in it, but changes cannot be saved."},
    {IDS_PROFILE_SHOWN_DEFAULTS, "The default clocks are shown."},
    {IDS_ERROR_SAVE_BECAUSE, "The settings could not be saved in %s: %s."},
    {IDS_REASON_NOT_PROFILE, "it is not a Horaveld settings file"},
    {IDS_REASON_NO_FOLDER, "the folder does not exist"},
    {IDS_REASON_CANNOT_WRITE, "it cannot be written"},
    {IDS_REASON_CANNOT_RECOVER, "a save was interrupted, and the file cannot be written to undo it"},
};
extern const ULONG ProgramStringCount = sizeof ProgramStrings / sizeof ProgramStrings[0];
