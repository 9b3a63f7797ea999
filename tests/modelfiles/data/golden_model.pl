source(program='RYN',version= 10.5,date='Mon Jan 05 10:00:00 GMT 2026').

roots([node00001,node00002,node00003,node00005,node00006]).

properties([]).

node(node00001,compartment,[],[max_val= 1.0e+20,name=stock],[centre=[130,120]]).
node(node00002,function,[],[spec='100',units=kg,value=100],[]).
node(node00003,cloud,[],[],[centre=[40,120]]).
node(node00005,variable,[],[name=rate],[centre=[85,40]]).
node(node00006,function,[],[spec='0.25',units=kg/day,value= 0.25],[]).
node(node00004,function,[],[spec=rate,units=kg/day,value=rate],[along=550]).

arc(arc00001,node00003,node00001,flow,[attached=[node00004],name=inflow],[curve=[550,1000]]).
arc(arc00002,node00002,node00001,influence,[attached=[]],[]).
arc(arc00003,node00006,node00005,influence,[attached=[]],[]).
arc(arc00004,node00005,node00004,influence,[attached=[]],[]).
