// The string table.
#include "resources/Resources.h"

extern const RESSTRING ProgramStrings[] = {
    {IDS_PROGRAMTITLE, N_("Horaveld")},
    // TRANSLATORS: the two-letter code of this translation's language, in capitals
    // ("DE" for German): the time zone database ZONEINFO.<code> with the country
    // names in this language is read. A language without one falls back to English.
    {IDS_LANGUAGE, N_("EN")},
    {IDS_BUTTON_OK, N_("OK")},
    {IDS_BUTTON_CANCEL, N_("Cancel")},
    {IDS_BUTTON_HELP, N_("Help")},
    {IDS_VERSION, N_("Version %s")},
    {IDS_COPYRIGHT, N_("\xC2\xA9 %s the Horaveld developers")},
    {IDS_UTC_DESCRIPTION, N_("(Coordinated Universal Time)")},
    {IDS_LOCAL_DESCRIPTION, N_("(Local Time)")},
    {IDS_MOVE_UP, N_("Move up")},
    {IDS_MOVE_DOWN, N_("Move down")},
    {IDS_STYLE_SYSTEM, N_("System default")},
    {IDS_STYLE_LOCALE, N_("Locale default")},
    {IDS_STYLE_ALTERNATIVE, N_("Locale alternative")},
    {IDS_STYLE_CUSTOM, N_("Custom string")},
    {IDS_ZONE_NOW,
     // TRANSLATORS: the time and date in the zone, then its UTC offset ("+01:00")
     N_("Now %1$s %2$s, UTC%3$s")},
    {IDS_ZONE_NOT_UNDERSTOOD, N_("Not understood: this clock would show UTC")},
    {IDS_FORMAT_SHOWS, N_("Shows %s")},
    {IDS_FORMAT_EMPTY_TIME, N_("Empty: this clock would show the locale's time, %s")},
    {IDS_FORMAT_EMPTY_DATE, N_("Empty: this clock would show the locale's date, %s")},
    {IDS_FORMAT_UNKNOWN, N_("Unknown code %s: this clock would show it as typed")},
    {IDS_FORMAT_NOTHING, N_("Shows nothing now")},
    {IDS_ZONE_KEEP_UNKNOWN,
     N_("The time zone \"%s\" is not understood, so this clock would show UTC.\n\nKeep it anyway?")},
    {IDS_COLOUR_BACKGROUND, N_("Background colour")},
    {IDS_COLOUR_FOREGROUND, N_("Foreground colour")},
    {IDS_COLOUR_BORDER, N_("Border colour")},
    {IDS_COLOUR_SEPARATOR, N_("Separator line colour")},
    {IDS_ACC_LATMINUTES, N_("Latitude minutes")},
    {IDS_ACC_LONGMINUTES, N_("Longitude minutes")},
    {IDS_ACC_TIMEFORMAT, N_("Time format custom string")},
    {IDS_ACC_DATEFORMAT, N_("Date format custom string")},
    {IDS_CONFIRM_TITLE, N_("Please Confirm")},
    {IDS_CONFIRM_DELETE, N_("Delete clock %u?")},
    {IDS_ERROR_TITLE, N_("Error")},
    {IDS_ERROR_CLOCKDATA, N_("Failed to get clock data.")},
    {IDS_ERROR_NOTEBOOK, N_("Error populating notebook.")},
    {IDS_ERROR_ZONEDATABASE, N_("Unable to read timezone database (%s).")},
    {IDS_RESET_PROMPT, N_("The clock settings format has changed, and the saved configuration is no longer valid.\r\n\n"
                          "Select OK to reset your saved clocks to default settings, or Cancel to exit.")},
    {IDS_ERROR_SAVE, N_("The settings could not be saved in %s.\n\nThe disk may be full or the file read-only.")},
    {IDS_RESET_TITLE, N_("Reset Configuration")},
    {IDS_PROFILE_UNUSABLE,
     // TRANSLATORS: the file, then one of the reasons below
     N_("The settings file %1$s cannot be used: %2$s.")},
    {IDS_PROFILE_DEFAULTS, N_("Horaveld starts with the default clocks, and changes cannot be saved.")},
    {IDS_PROFILE_READ_ONLY, N_("Horaveld starts with the clocks saved in it, but changes cannot be saved.")},
    {IDS_PROFILE_SHOWN_DEFAULTS, N_("The default clocks are shown.")},
    {IDS_ERROR_SAVE_BECAUSE, N_("The settings could not be saved in %1$s: %2$s.")},
    {IDS_CHANGES_KEPT,
     N_("Horaveld goes on with the changes and saves them again at the next change and when it closes.")},
    {IDS_REASON_NOT_PROFILE, N_("it is not a Horaveld settings file")},
    {IDS_REASON_NO_FOLDER, N_("the folder does not exist")},
    {IDS_REASON_CANNOT_WRITE, N_("it cannot be written")},
    {IDS_REASON_CANNOT_RECOVER, N_("a save was interrupted, and the file cannot be written to undo it")},
    {IDS_REASON_BUSY, N_("it is in use by another program")},
    {IDS_REASON_NOT_READ_AT_START, N_("it could not be used when Horaveld started, and it is left as it was")},
    {IDS_ERROR_CLIPBOARD, N_("The times could not be put on the clipboard.")},
    // TRANSLATORS: the title of a note on another moment: the clock's description, then its time
    {IDS_TRAVEL_TITLE, N_("%1$s  %2$s")},
    {IDS_RETURNTONOW, N_("~Return to now\tEsc")},
    {IDS_TRAVEL_SKIPPED,
     // TRANSLATORS: the time typed, the clock's description, then the time shown
     N_("%1$s does not occur on this day in %2$s: the clocks are turned forward then. The clocks show the first time "
        "after it, %3$s.")},
    {IDS_TRAVEL_REPEATED,
     // TRANSLATORS: the time typed, then the clock's description
     N_("%1$s occurs twice on this day in %2$s: the clocks are turned back then. The clocks show the first of the "
        "two.")},
    {IDS_TRAVEL_NOTE_TITLE, N_("Another moment")},
    {IDS_TRAVEL_OUT_OF_RANGE,
     // TRANSLATORS: the time typed, then the first and the last time the clocks can show
     N_("The clocks cannot show %1$s on this day: they show %2$s to %3$s UTC.")},
    // TRANSLATORS: the zone's abbreviation ("CET"), then its UTC offset ("+01:00")
    {IDS_TIP_ZONENOW, N_("%1$s, UTC%2$s")},
    {IDS_TIP_AHEAD, N_("%s ahead")},
    {IDS_TIP_BEHIND, N_("%s behind")},
    {IDS_TIP_SAMETIME, N_("same time")},
    {IDS_TIP_HOURS, NP_("%d h", "%d h")},
    // TRANSLATORS: the hours ("5 h"), then the minutes ("30 min") of a length of time
    {IDS_TIP_HOURSMINUTES, NC_("tooltip", "%1$s %2$s")},
    {IDS_TIP_MINUTES, NP_("%d min", "%d min")},
    // TRANSLATORS: the zone's next offset or abbreviation, then the time it takes effect
    {IDS_TIP_NEXTSHIFT, N_("%1$s from %2$s")},
    {IDS_TIP_NOSHIFT, N_("No daylight-saving change")},
    {IDS_TIP_DAYLENGTH, N_("Day length %s")},
    {IDS_SPEAK_HOURS, NP_("%d hour", "%d hours")},
    {IDS_SPEAK_MINUTES, NP_("%d minute", "%d minutes")},
    // TRANSLATORS: the hours ("5 hours"), then the minutes ("30 minutes") of a length of time, as read aloud
    {IDS_SPEAK_HOURSMINUTES, NC_("spoken", "%1$s %2$s")},
    // TRANSLATORS: a strftime format (%A weekday, %-d day, %B month, %Y year), as read aloud
    // xgettext:no-c-format
    {IDS_SPEAK_DATE, N_("%A %-d %B %Y")},
    {IDS_SPEAK_SUN, N_("sunrise %1$s, sunset %2$s")},
    {IDS_SPEAK_TRAVEL, N_("now showing %s")},
    // TRANSLATORS: a place, the time there, then its UTC offset ("+01:00")
    {IDS_PLACE_LINE, N_("%1$s \xE2\x80\x94 %2$s, UTC%3$s")},
    {IDS_TAB_COMMON, N_("~Common")},
    {IDS_TAB_CLOCKSETUP, N_("~Clock Setup")},
    {IDS_TAB_APPEARANCE, N_("~Appearance")},
    {IDS_CLOCKPROPERTIES_TITLE, N_("Clock %d - Properties")},

    // The command line's help, version and messages
    // TRANSLATORS: keep the options and their values (FILE, WxH, TIME, TEXT) as they are
    {IDS_USAGE, N_("Usage: horaveld [OPTION]...\n"
                   "A world clock: the time and date of up to twelve places.\n"
                   "\n"
                   "      --print         print each clock as a tab-separated line and exit:\n"
                   "                      number, description, time, date, sunrise, sunset, day/night;\n"
                   "                      control characters in the texts are printed as spaces\n"
                   "      --snapshot FILE draw the clock window into the PNG file FILE and exit\n"
                   "      --size WxH      the window's size for --snapshot (default: the saved size)\n"
                   "      --at TIME       the time to show instead of now, with --print or --snapshot:\n"
                   "                      seconds since 1970 (1 to 4294967295) or UTC as\n"
                   "                      2024-07-01T12:00:00Z (1970-01-01T00:00:01Z to\n"
                   "                      2106-02-07T06:28:15Z)\n"
                   "      --find-place TEXT\n"
                   "                      print up to 10 places whose names begin with TEXT and\n"
                   "                      exit (1 when there is none), one tab-separated line each:\n"
                   "                      name, state, country, zone, latitude, longitude, population\n"
                   "      --profile FILE  keep the settings in FILE instead of the usual file\n"
                   "  -h, --help          show this help and exit\n"
                   "      --version       show the version and exit\n")},
    {IDS_USAGE_DESKTOP, N_("Without options the clock window opens. Qt's standard options, such as\n"
                           "-style fusion, -platform wayland or -display :1, are accepted and passed\n"
                           "on to Qt.\n")},
    // TRANSLATORS: keep the variable's name and START,SPEED, SIGUSR1 and SIGUSR2 as they are
    {IDS_USAGE_ENVIRONMENT, N_("Environment, for tests and benchmarks:\n"
                               "  HORAVELD_SIMULATED_TIME=START,SPEED\n"
                               "                      the clocks start at START (as --at takes it) and run\n"
                               "                      SPEED (1 to 1000000) times as fast as real time, such\n"
                               "                      as 2026-01-01T00:00:00Z,60 (a minute each second);\n"
                               "                      a value that cannot be read ends the program (exit\n"
                               "                      code 2). The window then also answers SIGUSR1: it\n"
                               "                      holds the clock and prints a line of \"at\", the\n"
                               "                      instant and the number of ticks so far, parted by\n"
                               "                      tabs, the clocks as --print does and an empty line;\n"
                               "                      SIGUSR2 lets the clock run on.\n")},
    {IDS_USAGE_SETTINGS, N_("The settings are kept in $XDG_CONFIG_HOME/horaveld/horaveld.ini\n"
                            "(~/.config/horaveld/horaveld.ini). A horaveld.ini that lies beside the\n"
                            "program is used instead, and saved there when it can be written; one that\n"
                            "cannot be written gives the first settings of the user's own file. None is\n"
                            "ever created beside the program.\n")},
    {IDS_USAGE_NO_SETTINGS_FILE, N_("No settings file can be named here: the settings are not kept.")},
    {IDS_USAGE_SETTINGS_FILE, N_("Settings file: %s")},
    // TRANSLATORS: the file the settings are saved in, then the file they are first read from
    {IDS_USAGE_SETTINGS_FILE_FROM, N_("Settings file: %1$s, first read from %2$s")},
    // TRANSLATORS: the years, then the licence's name ("GPL-3.0-or-later")
    {IDS_VERSION_NOTICE, N_("Copyright (C) %1$s the Horaveld developers\n"
                            "License %2$s: GNU GPL version 3 or later <https://www.gnu.org/licenses/gpl.html>.\n"
                            "This is free software: you are free to change and redistribute it.\n"
                            "There is NO WARRANTY, to the extent permitted by law.\n")},
    {IDS_TRY_HELP, N_("Try 'horaveld --help'.")},
    {IDS_CMD_PRINT_AND_SNAPSHOT, N_("--print and --snapshot cannot be combined")},
    {IDS_CMD_FIND_PLACE_ALONE, N_("--find-place goes with no other action")},
    {IDS_CMD_SNAPSHOT_FILE, N_("--snapshot needs a file")},
    {IDS_CMD_FIND_PLACE_TEXT, N_("--find-place needs the beginning of a place's name")},
    {IDS_CMD_SIZE_NEEDED, N_("--size needs a size such as 250x175")},
    {IDS_CMD_SIZE_UNREADABLE, N_("cannot read the size '%s' (WIDTHxHEIGHT, each 1 to 4096)")},
    {IDS_CMD_AT_NEEDED, N_("--at needs a time")},
    {IDS_CMD_AT_UNREADABLE,
     N_("cannot read the time '%s' (seconds since 1970 from 1 to 4294967295, or YYYY-MM-DDTHH:MM:SSZ from "
        "1970-01-01T00:00:01Z to 2106-02-07T06:28:15Z)")},
    {IDS_CMD_PROFILE_FILE, N_("--profile needs a file")},
    {IDS_CMD_PROFILE_TOO_LONG, N_("the file name after --profile is too long (at most %u bytes)")},
    // TRANSLATORS: an option of Qt's, such as -display
    {IDS_CMD_NEEDS_VALUE, N_("%s needs a value")},
    {IDS_CMD_UNKNOWN_OPTION, N_("unknown option: %s")},
    {IDS_CMD_UNEXPECTED_ARGUMENT, N_("unexpected argument: %s")},
    {IDS_CMD_AT_ALONE, N_("--at goes with --print or --snapshot")},
    {IDS_CMD_SIZE_ALONE, N_("--size goes with --snapshot")},
    {IDS_SIMULATED_UNREADABLE,
     // TRANSLATORS: the variable's name, then its value
     N_("cannot read %1$s='%2$s' (START,SPEED: START as --at takes it, SPEED a whole number from 1 to 1000000, such "
        "as 2026-01-01T00:00:00Z,60)")},
    // TRANSLATORS: the variable's value, then its name
    {IDS_SIMULATED_TIME, N_("simulated time %1$s (%2$s)")},
    {IDS_SNAPSHOT_IS_PROFILE, N_("%s is the settings file; the picture goes to another file")},
    // TRANSLATORS: the picture's file, then why it could not be written
    {IDS_SNAPSHOT_UNWRITTEN_BECAUSE, N_("cannot write the picture to %1$s: %2$s")},
    {IDS_SNAPSHOT_UNWRITTEN, N_("cannot write the picture to %s")},
    {IDS_NO_WINDOW_SYSTEM, N_("cannot start the window system")},
    {IDS_NO_CLOCK_WINDOW, N_("cannot create the clock window")},
    {IDS_PROFILE_IN_USE, N_("%s is in use by the Horaveld window already open; it is brought to the front.")},
};
extern const ULONG ProgramStringCount = sizeof ProgramStrings / sizeof ProgramStrings[0];
