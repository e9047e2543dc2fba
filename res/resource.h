// Identifiers of the launcher's resources (res/tallix.rc) and of the commands they carry.
// Shared by the resource script and the application code, so it holds only #defines.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_TALLIX_DIALOG 102
#define IDR_MAINFRAME 128

// System-menu command of the About entry; the low four bits of system commands belong to
// the system, so the value keeps them clear.
#define IDM_ABOUTBOX 0x0010

// Controls that nobody addresses by ID.
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
