source(program='RYN',version= 10.5,date='Mon Jan 05 10:00:00 GMT 2026').

roots([node00001,node00004,node00006]).

properties([complete-1,enum_types-[colour-[red,green],size-[s,m]],units-day]).

node(node00001,submodel,[node00002,node00003],[multiplication_spec=[type=population],name='Zone X'],[bounding_box=[0,0,90,90]]).
links(node00001,[arc00001-arc00002]).
references(node00001,[local(arc00003),ancestor(2)]).
node(node00002,variable,[],[name=café,units='1/day',value= 0.5],[bounding_box=[5,5,20,20]]).
node(node00003,border,[],[],[]).
node(node00004,variable,[],[max_val= 1.0e+20,name='y é',value= -3.0],[bounding_box=[100,0,120,20]]).
node(node00006,function,[],[spec='it''s \\ 1',units=kg/day,value=xé],[]).

arc(arc00001,node00002,node00003,relation,[attached=[]],[curve=[500,0]]).
arc(arc00002,node00001,node00004,relation,[attached=[]],[curve=[500,0]]).
arc(arc00003,node00001,node00004,relation,[attached=[]],[caption_offset=[3,-4]]).
arc(arc00004,node00006,node00004,influence,[attached=[]],[]).
