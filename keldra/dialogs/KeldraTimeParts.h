// The time entries of the option pages show seconds as hours, minutes, seconds and tenths. What an
// entry cannot show is clamped for display only (hours at 99, minutes and seconds at 59); reading
// back takes minutes and seconds above 59 as 59.
#pragma once

struct KeldraTimeParts
{
    int hours;
    int minutes;
    int seconds;
    int tenths;
};

KeldraTimeParts TimePartsOfSeconds(double seconds);
double SecondsOfTimeParts(const KeldraTimeParts& parts);
