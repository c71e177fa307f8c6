#include "BattleUI/ConditionTextTable.h"

#include "Engine/Johab.h"

// Ids 1 to 20 are victory conditions, 21 to 45 defeat conditions; 21 is the common one.
const char* const ConditionTextTable[CONDITION_TEXT_COUNT] = {
    JOHAB(""),                                 // 0: no text
    JOHAB("모든 적을 쓰러뜨려라"),             // 1
    JOHAB("적의 대장을 쓰러뜨려라"),           // 2
    JOHAB("10턴 동안 버텨라"),                 // 3
    JOHAB("15턴 동안 버텨라"),                 // 4
    JOHAB("20턴 동안 버텨라"),                 // 5
    JOHAB("아군 전원이 출구에 도착하라"),      // 6
    JOHAB("주인공이 출구에 도착하라"),         // 7
    JOHAB("성문을 파괴하라"),                  // 8
    JOHAB("적의 성문을 돌파하라"),             // 9
    JOHAB("마을 사람들을 구하라"),             // 10
    JOHAB("적의 마법사를 쓰러뜨려라"),         // 11
    JOHAB("적의 기사단장을 쓰러뜨려라"),       // 12
    JOHAB("괴물의 우두머리를 쓰러뜨려라"),     // 13
    JOHAB("제단에 도착하라"),                  // 14
    JOHAB("다리를 건너라"),                    // 15
    JOHAB("보물을 손에 넣어라"),               // 16
    JOHAB("용을 쓰러뜨려라"),                  // 17
    JOHAB("적의 증원군을 막아라"),             // 18
    JOHAB("탑의 꼭대기에 도착하라"),           // 19
    JOHAB("마왕을 쓰러뜨려라"),                // 20
    JOHAB("아군의 전멸"),                      // 21
    JOHAB("주인공의 사망"),                    // 22
    JOHAB("주인공의 후퇴"),                    // 23
    JOHAB("동료의 사망"),                      // 24
    JOHAB("동료의 후퇴"),                      // 25
    JOHAB("공주의 사망"),                      // 26
    JOHAB("마을 사람의 사망"),                 // 27
    JOHAB("성문의 파괴"),                      // 28
    JOHAB("10턴이 지남"),                      // 29
    JOHAB("15턴이 지남"),                      // 30
    JOHAB("20턴이 지남"),                      // 31
    JOHAB("25턴이 지남"),                      // 32
    JOHAB("30턴이 지남"),                      // 33
    JOHAB("적이 출구에 도착함"),               // 34
    JOHAB("적이 마을에 도착함"),               // 35
    JOHAB("제단의 파괴"),                      // 36
    JOHAB("호위 대상의 사망"),                 // 37
    JOHAB("기사단장의 사망"),                  // 38
    JOHAB("마법사의 사망"),                    // 39
    JOHAB("성녀의 사망"),                      // 40
    JOHAB("다리의 붕괴"),                      // 41
    JOHAB("보물의 도난"),                      // 42
    JOHAB("적의 대장이 도망침"),               // 43
    JOHAB("아군 절반의 사망"),                 // 44
    JOHAB("40턴이 지남"),                      // 45
};
