#pragma once
// The installer's own texts, as it shows them.

constexpr const char* TEXT_REINSTALL = "타브레닉스를 다시 설치해주세요.";
constexpr const char* TEXT_FILES_MISSING = "실행에 필요한 파일이 준비 되지 않았습니다.";
constexpr const char* TEXT_UPDATE_DONE = "업데이트가 완료되었습니다.";
constexpr const char* TEXT_UPDATE_FAILED = "업데이트에 실패했습니다.";
constexpr const char* TEXT_CAPTION = "Tavrenix Update v1.73";
constexpr const char* TEXT_CONFIRM = "확인";
