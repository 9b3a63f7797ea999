% A small units library for tests: two base units of length and time, one
% of mass, a few defined units and a synonym.
baseline(m, m).
baseline(s, s).
baseline(kg, kg).
unit_definition(ha, 10000*m^2).
unit_definition(min, 60*s).
unit_definition(day, 86400*s).
longhand(metres, m).
